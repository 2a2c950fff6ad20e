// The speech service's worker thread, with an engine that records, refuses
// or hangs on demand, on a clock the test moves.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/speech_worker.h"

namespace pelora {
namespace {

using Strings = std::vector<std::string>;

// What the engine did and how it behaves, shared with the test.
struct Script {
    // Each ScriptedEngine method takes this lock, because the engine runs on the worker's thread
    // while the test looks at the same fields.
    std::mutex mutex;
    std::condition_variable changed;
    Strings calls;
    bool refuse_open = false;
    // The engine counts its sentences from 0, so -1 matches none and by default nothing is
    // refused.
    int refuse_say_from = -1;  // the sentence (from 0) the service refuses
    bool hang_in_say = false;  // a say that waits until released
    bool in_hang = false, released = false;

    // The predicate runs with the mutex held, so it must read the fields directly and not lock
    // again. The result is false when 10 s pass without it coming true.
    template <class Pred>
    bool wait_for(Pred pred) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), pred);
    }
};

class ScriptedEngine : public SpeechEngine {
public:
    explicit ScriptedEngine(Script& s) : s_(s) {}
    bool open(std::string& error) override {
        std::lock_guard<std::mutex> lock(s_.mutex);
        s_.calls.push_back("open");
        s_.changed.notify_all();
        if (s_.refuse_open) error = "no server";
        return !s_.refuse_open;
    }
    bool say(const std::string& sentence, std::string& error) override {
        // A unique_lock, since the hang below must give the mutex up while it waits. Otherwise the
        // test could neither see in_hang nor set released.
        std::unique_lock<std::mutex> lock(s_.mutex);
        int index = said_++;
        if (s_.hang_in_say) {
            s_.in_hang = true;
            s_.changed.notify_all();
            s_.changed.wait(lock, [&] { return s_.released; });
        }
        // The record is made after the hang, so a stuck sentence is missing from calls until it is
        // released. A refused sentence is recorded too.
        s_.calls.push_back("say " + sentence);
        s_.changed.notify_all();
        if (index == s_.refuse_say_from) {
            error = "server gone";
            return false;
        }
        return true;
    }
    bool cancel(std::string&) override {
        std::lock_guard<std::mutex> lock(s_.mutex);
        s_.calls.push_back("cancel");
        s_.changed.notify_all();
        return true;
    }

private:
    Script& s_;
    int said_ = 0;
};

// The script and the clock are declared before the service, so they exist when its lambdas first
// run and are destroyed after it. The lambdas hold this, so a Worker must stay where it was made.
struct Worker {
    Script script;
    std::atomic<std::int64_t> now{1000};
    std::unique_ptr<SpeechService> service = make_threaded_speech(
        [this] { return std::make_unique<ScriptedEngine>(script); }, SpeechBounds{8000, 2000},
        [this] { return now.load(); });
};

// Polls a condition another thread brings about, for at most 10 s.
template <class Pred>
bool eventually(Pred pred) {
    for (int i = 0; i < 10000; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(SpeechWorker, SaysSentencesInOrderAndCountsThoseTaken) {
    Worker w;
    EXPECT_EQ(w.service->state(), SpeechState::starting);
    // Sentences said before the connection wait for it.
    EXPECT_EQ(w.service->say("one", false), 1u);
    w.service->open();
    // Numbers start at 1 and go on across the opening: "one" was queued before open() and "two"
    // after it.
    EXPECT_EQ(w.service->say("two", false), 2u);
    ASSERT_TRUE(w.script.wait_for([&] { return w.script.calls.size() == 3; }));
    EXPECT_EQ(w.script.calls, (Strings{"open", "say one", "say two"}));
    EXPECT_EQ(w.service->state(), SpeechState::ready);
    // The count follows the engine's return, a moment after its record.
    EXPECT_TRUE(eventually([&] { return w.service->taken() == 2u; }));
}

TEST(SpeechWorker, ACutDropsTheSentencesWaitingAndCancels) {
    Worker w;
    w.script.hang_in_say = true;
    w.service->open();
    w.service->say("long", false);
    // Once the engine is inside say, the next sentence can only queue behind it, which makes sure
    // that "dropped" is still waiting when the cut comes.
    ASSERT_TRUE(w.script.wait_for([&] { return w.script.in_hang; }));
    w.service->say("dropped", false);
    w.service->say("after the cut", true);
    {
        std::lock_guard<std::mutex> lock(w.script.mutex);
        w.script.hang_in_say = false;
        w.script.released = true;
        w.script.changed.notify_all();
    }
    // Four records are the whole run: the cancel comes only after the hung sentence has returned,
    // and "dropped" never reaches the engine.
    ASSERT_TRUE(w.script.wait_for([&] { return w.script.calls.size() == 4; }));
    EXPECT_EQ(w.script.calls, (Strings{"open", "say long", "cancel", "say after the cut"}));
}

TEST(SpeechWorker, AServiceThatRefusesFailsWithItsReason) {
    // In the second case index 1 is refused: "first" is counted and "second" is not, so taken
    // stays at 1.
    struct Case {
        bool refuse_open;
        int refuse_say_from;
        std::uint64_t taken;
        const char* failure;
    } cases[] = {
        {true, -1, 0, "no server"},
        {false, 1, 1, "server gone"},
    };
    for (const Case& c : cases) {
        Worker w;
        w.script.refuse_open = c.refuse_open;
        w.script.refuse_say_from = c.refuse_say_from;
        w.service->open();
        w.service->say("first", false);
        w.service->say("second", false);
        ASSERT_TRUE(eventually([&] { return w.service->state() == SpeechState::failed; }));
        EXPECT_EQ(w.service->failure(), c.failure);
        EXPECT_EQ(w.service->taken(), c.taken);
        // Nothing more reaches a failed service.
        w.service->say("third", false);
        EXPECT_EQ(w.service->taken(), c.taken);
    }
}

TEST(SpeechWorker, AHungServiceFailsAfterItsBoundAndNeverHoldsTheCaller) {
    Worker w;
    w.script.hang_in_say = true;
    w.service->open();
    w.service->say("stuck", false);
    ASSERT_TRUE(w.script.wait_for([&] { return w.script.in_hang; }));
    // The sentence began at 1000, so the clock now reads 3000 and exactly 2000 ms have passed,
    // which is still within the bound. One more millisecond breaks it. The failure must show at
    // once, while the engine is still stuck.
    w.now += 2000;
    EXPECT_EQ(w.service->state(), SpeechState::ready);
    w.now += 1;
    EXPECT_EQ(w.service->state(), SpeechState::failed);
    EXPECT_EQ(w.service->failure(), "the speech service did not answer a sentence within 2 s");
    EXPECT_EQ(w.service->taken(), 0u);
    {
        // Lets the engine out of its wait before the Worker and its script are destroyed.
        std::lock_guard<std::mutex> lock(w.script.mutex);
        w.script.released = true;
        w.script.changed.notify_all();
    }
}

TEST(SpeechWorker, AServiceStuckForeverIsLeftBehind) {
    // Shared, because the thread stuck in say goes on using the script's mutex and condition after
    // the service is gone.
    auto script = std::make_shared<Script>();
    script->hang_in_say = true;
    {
        auto service = make_threaded_speech([script] { return std::make_unique<ScriptedEngine>(*script); });
        service->open();
        service->say("never ends", false);
        ASSERT_TRUE(script->wait_for([&] { return script->in_hang; }));
    }  // the service goes; its thread stays in the call
    // Declared after script, so the mutex is unlocked before the test lets go of its share of the
    // script.
    std::lock_guard<std::mutex> lock(script->mutex);
    script->released = true;
    script->changed.notify_all();
}

TEST(SpeechDispatcher, AServerThatIsNotThereFailsWithTheSystemsReason) {
    setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent-pelora-test/speechd.sock", 1);
    auto service = make_speech_service();
    service->open();
    service->say("nobody hears this", false);
    bool failed = eventually([&] { return service->state() == SpeechState::failed; });
    // Restored before the assertion, which would leave the test on failure and pass the false
    // address on to later tests.
    unsetenv("SPEECHD_ADDRESS");
    ASSERT_TRUE(failed);
    // The wording comes from the system, so only its presence is checked.
    EXPECT_NE(service->failure(), "");
    EXPECT_EQ(service->taken(), 0u);
}

}  // namespace
}  // namespace pelora
