/*
 * Builds an empty world and runs one frame without crashing.
 */
#include <gtest/gtest.h>
#include "engine/scene/World.h"
TEST(Smoke, Builds) { engine::World w; w.RunFrame(1.0/60); SUCCEED(); }
