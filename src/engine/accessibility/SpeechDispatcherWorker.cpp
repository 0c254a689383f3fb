#include "engine/accessibility/SpeechDispatcherWorker.h"

#include <libspeechd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

enum class RequestKind { Say, Cancel, Rate, Volume, Language };

struct Request {
    RequestKind kind = RequestKind::Cancel;
    std::string text;
    int value = 0;
    // The Say or Cancel count when it was posted: a text whose count has moved on by the time the
    // daemon takes it was cut off meanwhile, and its end is not waited for.
    unsigned long long epoch = 0;
};

bool CutsOff(RequestKind k) { return k == RequestKind::Say || k == RequestKind::Cancel; }

} // namespace

struct SpeechDispatcherWorker::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;    // a request came, or closing
    std::condition_variable ended;   // the thread has finished
    std::deque<Request> requests;
    bool closing = false;
    bool finished = false;
    VoiceState state = VoiceState::Starting;
    // When the call the daemon is working on began (the connection counts); none between calls.
    std::optional<Clock::time_point> callSince;
    // A call went past the deadline; latched, so a late answer does not bring the voice back.
    mutable bool hung = false;
    bool sayInFlight = false;
    bool sayRefused = false;     // the daemon refused the last text: it was never said
    long long speakingId = -1;   // the daemon's id of the text being said, until it ends
    long long lastEnded = -1;
    unsigned long long epoch = 0;

    bool HungLocked() const {
        if (!hung && callSince && Clock::now() - *callSince > kAnswerDeadline) hung = true;
        return hung;
    }
};

namespace {

using Shared = SpeechDispatcherWorker::Shared;

// The daemon reports the end of a text on libspeechd's own thread, through callbacks without user
// data; the one connection the game holds reports here. Never destroyed: the library's thread may
// still call in while the process ends.
std::mutex& TargetMutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::shared_ptr<Shared>& Target() {
    static auto* t = new std::shared_ptr<Shared>();
    return *t;
}

void OnEnd(size_t msgId, size_t, SPDNotificationType) {
    std::shared_ptr<Shared> s;
    {
        std::lock_guard lock(TargetMutex());
        s = Target();
    }
    if (!s) return;
    std::lock_guard lock(s->mutex);
    const auto id = static_cast<long long>(msgId);
    s->lastEnded = id;
    if (s->speakingId == id) s->speakingId = -1;
}

// One libspeechd call, timed for the main thread's deadline. False when the daemon refused it.
template <class F>
int Timed(Shared& s, F call) {
    {
        std::lock_guard lock(s.mutex);
        s.callSince = Clock::now();
    }
    const int result = call();
    std::lock_guard lock(s.mutex);
    s.callSince.reset();
    if (result < 0) s.state = VoiceState::Lost;
    return result;
}

void Serve(const std::shared_ptr<Shared>& s, SPDConnection* c) {
    c->callback_end = OnEnd;
    c->callback_cancel = OnEnd;
    {
        std::lock_guard lock(TargetMutex());
        Target() = s;
    }
    Timed(*s, [&] { return spd_set_notification_on(c, SPD_END); });
    Timed(*s, [&] { return spd_set_notification_on(c, SPD_CANCEL); });
    while (true) {
        Request r;
        {
            std::unique_lock lock(s->mutex);
            s->wake.wait(lock, [&] { return s->closing || !s->requests.empty() || s->state == VoiceState::Lost || s->hung; });
            if (s->closing || s->state == VoiceState::Lost || s->hung) break;
            r = std::move(s->requests.front());
            s->requests.pop_front();
            if (r.kind == RequestKind::Say) s->sayInFlight = true;
        }
        switch (r.kind) {
        case RequestKind::Say: {
            int id = Timed(*s, [&] { return spd_cancel(c); });
            // SPD_TEXT: the daemon queues it behind nothing of ours (we cancelled) and lets the
            // user's own screen reader messages take precedence.
            if (id >= 0) id = Timed(*s, [&] { return spd_say(c, SPD_TEXT, r.text.c_str()); });
            std::lock_guard lock(s->mutex);
            s->sayInFlight = false;
            if (r.epoch != s->epoch) break;
            if (id >= 0) s->speakingId = s->lastEnded == id ? -1 : id;
            else s->sayRefused = true;
            break;
        }
        case RequestKind::Cancel: Timed(*s, [&] { return spd_cancel(c); }); break;
        case RequestKind::Rate: Timed(*s, [&] { return spd_set_voice_rate(c, r.value); }); break;
        case RequestKind::Volume: Timed(*s, [&] { return spd_set_volume(c, r.value); }); break;
        case RequestKind::Language: Timed(*s, [&] { return spd_set_language(c, r.text.c_str()); }); break;
        }
    }
    {
        std::lock_guard lock(TargetMutex());
        if (Target() == s) Target().reset();
    }
    bool alive = false;
    {
        std::lock_guard lock(s->mutex);
        alive = s->state == VoiceState::Ready && !s->hung;
    }
    if (alive) spd_cancel(c);
    spd_close(c);
}

void Run(std::shared_ptr<Shared> s) {
    // A daemon that ends while we hold its socket would otherwise end the game with SIGPIPE at the
    // next message; ignored, the write fails and the voice reports itself lost.
    std::signal(SIGPIPE, SIG_IGN);
    char* error = nullptr;
    SPDConnection* c = nullptr;
    Timed(*s, [&] {
        c = spd_open2("earshot", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        return 0;
    });
    if (!c) Log::Debug(std::string("speech-dispatcher does not answer: ") + (error ? error : "no reason given"));
    std::free(error);
    {
        std::lock_guard lock(s->mutex);
        if (!c) s->state = VoiceState::Unavailable;
        else if (s->state == VoiceState::Starting) s->state = VoiceState::Ready;
    }
    if (c) Serve(s, c);
    std::lock_guard lock(s->mutex);
    s->finished = true;
    s->ended.notify_all();
}

} // namespace

SpeechDispatcherWorker::SpeechDispatcherWorker() : shared_(std::make_shared<Shared>()) {
    // The thread keeps the shared state alive: a thread left behind in a hung call outlives us.
    std::thread(Run, shared_).detach();
}

SpeechDispatcherWorker::~SpeechDispatcherWorker() {
    std::unique_lock lock(shared_->mutex);
    shared_->closing = true;
    shared_->wake.notify_all();
    // A hung daemon is not waited for at all; a live one gets a moment to let go of the voice.
    if (shared_->HungLocked()) return;
    shared_->ended.wait_for(lock, kCloseDeadline, [&] { return shared_->finished; });
}

void SpeechDispatcherWorker::Say(std::string text) {
    std::lock_guard lock(shared_->mutex);
    ++shared_->epoch;
    std::erase_if(shared_->requests, [](const Request& r) { return CutsOff(r.kind); });
    shared_->sayRefused = false;
    shared_->requests.push_back({RequestKind::Say, std::move(text), 0, shared_->epoch});
    shared_->wake.notify_one();
}

void SpeechDispatcherWorker::Cancel() {
    std::lock_guard lock(shared_->mutex);
    ++shared_->epoch;
    std::erase_if(shared_->requests, [](const Request& r) { return CutsOff(r.kind); });
    shared_->speakingId = -1;
    shared_->sayRefused = false;
    shared_->requests.push_back({RequestKind::Cancel, {}, 0, shared_->epoch});
    shared_->wake.notify_one();
}

void SpeechDispatcherWorker::SetRate(int rate) {
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->requests, [](const Request& r) { return r.kind == RequestKind::Rate; });
    shared_->requests.push_back({RequestKind::Rate, {}, rate, 0});
    shared_->wake.notify_one();
}

void SpeechDispatcherWorker::SetLanguage(std::string language) {
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->requests, [](const Request& r) { return r.kind == RequestKind::Language; });
    shared_->requests.push_back({RequestKind::Language, std::move(language), 0, 0});
    shared_->wake.notify_one();
}

void SpeechDispatcherWorker::SetVolume(int volume) {
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->requests, [](const Request& r) { return r.kind == RequestKind::Volume; });
    shared_->requests.push_back({RequestKind::Volume, {}, volume, 0});
    shared_->wake.notify_one();
}

VoiceState SpeechDispatcherWorker::State() const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->HungLocked()) {
        shared_->wake.notify_all();
        return VoiceState::Lost;
    }
    return shared_->state;
}

bool SpeechDispatcherWorker::Speaking() const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->sayInFlight || shared_->sayRefused || shared_->speakingId >= 0) return true;
    for (const auto& r : shared_->requests) {
        if (r.kind == RequestKind::Say) return true;
    }
    return false;
}

} // namespace engine
