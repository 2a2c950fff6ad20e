/*
 * Runs a speech engine on its own thread, so that a slow or hung call into it does not block the
 * thread that asks for speech. Sentences and cuts go into a queue under one mutex, and the worker
 * takes them in order and calls the engine with the mutex released. Around each open, say and
 * cancel the worker records the start time and bound; the caller's thread compares them with the
 * clock when it asks for the state or queues a sentence. Failure is final: the queue is emptied
 * and later requests are ignored.
 */
#include "platform/speech_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace pelora {
namespace {

std::int64_t steady_now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Job {
    bool cut = false;
    std::string sentence;
    std::uint64_t number = 0;
};

// What the panel's thread and the worker share; the worker holds it too,
// so a worker left behind in a hung call outlives the service safely.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
    bool finished = false;
    std::condition_variable done;
    SpeechState state = SpeechState::starting;
    std::string failure;
    // The highest sentence number the engine has accepted. It can skip: if 2 is dropped by the cut
    // that comes with 3, this goes from 1 to 3, so reaching a number does not prove that sentence
    // was spoken.
    std::uint64_t taken = 0;
    // When the call into the service in progress began, and its bound; -1
    // while none is in progress.
    std::int64_t call_began_ms = -1;
    int call_bound_ms = 0;
    const char* call_name = "";

    // Called with the mutex held. The first reason is kept, so a hung call that later returns an
    // error does not replace the timeout message.
    void fail(const std::string& why) {
        if (state == SpeechState::failed) return;
        state = SpeechState::failed;
        failure = why;
        jobs.clear();
    }
};

class ThreadedSpeech : public SpeechService {
public:
    ThreadedSpeech(SpeechEngineMaker make_engine, SpeechBounds bounds, SteadyMs now_ms)
        : shared_(std::make_shared<Shared>()), make_engine_(std::move(make_engine)), bounds_(bounds),
          now_ms_(now_ms ? std::move(now_ms) : SteadyMs(steady_now_ms)) {}

    ~ThreadedSpeech() override {
        if (!worker_.joinable()) return;
        std::unique_lock<std::mutex> lock(shared_->mutex);
        // Sentences still queued are not spoken, because the worker tests stop before it takes a
        // job.
        shared_->stop = true;
        shared_->wake.notify_all();
        // A worker stuck in a hung service is left behind; the process
        // ends without it.
        bool ended = shared_->done.wait_for(lock, std::chrono::milliseconds(500), [&] { return shared_->finished; });
        lock.unlock();
        if (ended)
            worker_.join();
        else
            worker_.detach();
    }

    void open() override {
        // The thread stays joinable after its function ends, so a second open does nothing, even
        // after a failure.
        if (worker_.joinable()) return;
        worker_ = std::thread(run, shared_, make_engine_, bounds_, now_ms_);
    }

    std::uint64_t say(std::string_view sentence, bool cut) override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // A number is used up even when the service has failed, so numbers keep rising; sentences
        // queued before open wait for the worker.
        std::uint64_t number = ++next_;
        check_bound();
        if (shared_->state == SpeechState::failed) return number;
        if (cut) queue_cut();
        shared_->jobs.push_back({false, std::string(sentence), number});
        shared_->wake.notify_all();
        return number;
    }

    void cut() override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->state == SpeechState::failed) return;
        queue_cut();
        shared_->wake.notify_all();
    }

    SpeechState state() override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        check_bound();
        return shared_->state;
    }

    std::uint64_t taken() override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return shared_->taken;
    }

    std::string failure() override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return shared_->failure;
    }

private:
    // Sentences waiting are dropped; the cut reaches the service next.
    void queue_cut() {
        // The call already in progress is not interrupted; the cut follows once it returns.
        // Callers hold the mutex, so no sentence slips in between.
        shared_->jobs.clear();
        shared_->jobs.push_back({true, {}, 0});
    }

    // A call that outlasts its bound: the service hangs.
    void check_bound() {
        Shared& s = *shared_;
        if (s.state == SpeechState::failed || s.call_began_ms < 0) return;
        std::int64_t took = now_ms_() - s.call_began_ms;
        // The message rounds the bound up to whole seconds: 2500 ms gives (2500 + 999) / 1000 = 3.
        if (took > s.call_bound_ms)
            s.fail(std::string("the speech service did not answer ") + s.call_name + " within " +
                   std::to_string((s.call_bound_ms + 999) / 1000) + " s");
    }

    // Static and given its own copies, so that a detached worker touches nothing of the destroyed
    // object.
    static void run(std::shared_ptr<Shared> shared, SpeechEngineMaker make_engine, SpeechBounds bounds,
                    SteadyMs now_ms) {
        Shared& s = *shared;
        auto begin_call = [&](int bound, const char* name) {
            std::lock_guard<std::mutex> lock(s.mutex);
            // The clock is read under the mutex here as in check_bound, so the two threads do not
            // call a supplied clock at the same time.
            s.call_began_ms = now_ms();
            s.call_bound_ms = bound;
            s.call_name = name;
        };
        auto end_call = [&] {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.call_began_ms = -1;
        };
        begin_call(bounds.open_ms, "when connecting");
        std::string error;
        std::unique_ptr<SpeechEngine> engine = make_engine ? make_engine() : nullptr;
        bool opened = engine && engine->open(error);
        end_call();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            // If the bound ran out while connecting, the state is already failed, and a late
            // success must not turn it to ready.
            if (!opened)
                s.fail(engine ? error : "no speech service on this system");
            else if (s.state == SpeechState::starting)
                s.state = SpeechState::ready;
        }
        while (opened) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(s.mutex);
                // After a call that overran but then succeeded, the queue is empty and stays so,
                // and the worker sleeps here until stop.
                s.wake.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
                if (s.stop || s.state == SpeechState::failed) break;
                job = std::move(s.jobs.front());
                s.jobs.pop_front();
            }
            begin_call(bounds.call_ms, job.cut ? "a cut" : "a sentence");
            bool ok = job.cut ? engine->cancel(error) : engine->say(job.sentence, error);
            end_call();
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!ok) {
                s.fail(error);
                break;
            }
            if (!job.cut && job.number > s.taken && s.state != SpeechState::failed) s.taken = job.number;
        }
        // The engine is destroyed on the thread that made it and before finished is set, so its
        // teardown counts towards the destructor's 500 ms.
        engine.reset();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.finished = true;
        s.done.notify_all();
    }

    std::shared_ptr<Shared> shared_;
    SpeechEngineMaker make_engine_;
    SpeechBounds bounds_;
    SteadyMs now_ms_;
    std::thread worker_;
    std::uint64_t next_ = 0;
};

}  // namespace

std::unique_ptr<SpeechService> make_threaded_speech(SpeechEngineMaker make_engine, SpeechBounds bounds,
                                                    SteadyMs now_ms) {
    return std::make_unique<ThreadedSpeech>(std::move(make_engine), bounds, std::move(now_ms));
}

}  // namespace pelora
