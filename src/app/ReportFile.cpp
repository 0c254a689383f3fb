/*
 * Saves a run report as indented JSON, replacing what the file held; the stream's state is tested
 * after the write, so a failed open ends in the same error.
 */
#include "app/ReportFile.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/RunReport.h"
#include "engine/log/Log.h"

namespace earshot::app {

bool WriteReportFile(const std::string& path, const RunReport& report) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << report.ToJson().dump(2) << '\n';
    if (!out) {
        engine::Log::Error("Could not write the run report to '" + path + "'.");
        return false;
    }
    return true;
}

} // namespace earshot::app
