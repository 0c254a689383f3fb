#include "engine/accessibility/SpeechDispatcherBackend.h"

#include <algorithm>
#include <cmath>

#include <libspeechd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "engine/log/Log.h"

namespace engine {

namespace {
// The service reports the end of a message on its own thread, through callbacks without user
// data; one connection per process is all the game opens.
std::atomic<long long> g_lastMessage{-1};
std::atomic<bool> g_speaking{false};

SPDConnection* Conn(void* c) { return static_cast<SPDConnection*>(c); }

void OnEnd(size_t msgId, size_t, SPDNotificationType) {
    if (static_cast<long long>(msgId) == g_lastMessage.load()) g_speaking = false;
}
} // namespace

std::unique_ptr<SpeechDispatcherBackend> SpeechDispatcherBackend::Open() {
    char* error = nullptr;
    SPDConnection* c = spd_open2("earshot", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!c) {
        Log::Debug(std::string("speech-dispatcher does not answer: ") + (error ? error : "no reason given"));
        std::free(error);
        return nullptr;
    }
    std::free(error);
    // A daemon that ends while we hold its socket would otherwise end the game with SIGPIPE at the
    // next message; ignored, the write fails and the voice reports itself lost.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<SpeechDispatcherBackend> b(new SpeechDispatcherBackend());
    b->connection_ = c;
    c->callback_end = OnEnd;
    c->callback_cancel = OnEnd;
    spd_set_notification_on(c, SPD_END);
    spd_set_notification_on(c, SPD_CANCEL);
    return b;
}

SpeechDispatcherBackend::~SpeechDispatcherBackend() {
    if (connection_ && !lost_) {
        spd_cancel(Conn(connection_));
        spd_close(Conn(connection_));
    }
    g_speaking = false;
}

void SpeechDispatcherBackend::Speak(const Utterance& u) {
    if (lost_) return;
    // A cancel the daemon cannot take means it is gone: every later message would fail the same way.
    if (spd_cancel(Conn(connection_)) < 0) {
        MarkLost();
        return;
    }
    g_speaking = true;
    // SPD_TEXT: the service queues it behind nothing of ours (we cancelled) and lets the user's
    // own screen reader messages take precedence.
    int id = spd_say(Conn(connection_), SPD_TEXT, u.text.c_str());
    if (id < 0) {
        MarkLost();
        return;
    }
    g_lastMessage = id;
}

void SpeechDispatcherBackend::MarkLost() {
    lost_ = true;
    g_speaking = false;
}

void SpeechDispatcherBackend::Stop() {
    g_speaking = false;
    if (!lost_ && spd_cancel(Conn(connection_)) < 0) MarkLost();
}

void SpeechDispatcherBackend::SetRate(int rate) {
    if (lost_) return;
    // 50, our normal pace, is the service's 0.
    spd_set_voice_rate(Conn(connection_), std::clamp((rate - 50) * 2, -100, 100));
}

void SpeechDispatcherBackend::SetVolume(float volume) {
    if (lost_) return;
    spd_set_volume(Conn(connection_), std::clamp(static_cast<int>(std::lround(volume * 200.0f)) - 100, -100, 100));
}

bool SpeechDispatcherBackend::IsSpeaking() const { return g_speaking.load(); }

} // namespace engine
