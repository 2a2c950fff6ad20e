/*
 * Answers keys with speech chosen from the panel's state. The two help functions share one
 * remembered topic number, stored before its clip plays, so H carries on from a topic picked by
 * digit.
 */
#include "keys/answers.h"

#include "core/voice.h"
#include "keys/key_words.h"
#include "speech/announcements.h"

namespace pelora {

namespace {

void say_topic(Panel& p, int topic) {
    p.entry.help_topic = topic;
    if (topic == 0) return play_clip_async(p, kHelpMenu);
    if (topic > static_cast<int>(kHelpTopicCount)) return play_clip_async(p, kWholeHelp);
    play_clip_async(p, kHelpTopics[topic - 1]);
}

}  // namespace

void help_key(Panel& p) {
    // After the whole help (one past the last topic) the menu comes again.
    int next = p.entry.help_topic ? *p.entry.help_topic + 1 : 0;
    // With 8 topics, 9 is the whole help and 10 wraps to the menu, 0.
    if (next > static_cast<int>(kHelpTopicCount) + 1) next = 0;
    say_topic(p, next);
}

void help_topic_digit(Panel& p) {
    int digit = p.entry.key - '0';
    // With 8 topics, digit 9 is past the last and gets the whole help, as 0 does.
    if (digit == 0 || digit > static_cast<int>(kHelpTopicCount))
        say_topic(p, static_cast<int>(kHelpTopicCount) + 1);
    else
        say_topic(p, digit);
}

void describe_key(Panel& p, int key) {
    for (std::size_t i = 0; i < kKeyWordsCount; ++i) {
        if (kKeyWords[i].key == key) return play_clip(p, kKeyWords[i].clip);
    }
    play_clip(p, "nofunc");
}

void speak_split(Panel& p) {
    play_clip(p, "split");
    if (!split_on(p.radio.vfo_b)) return play_clip(p, "off");
    play_clip(p, "txon");
    speak_hz(p, p.radio.vfo_b_hz);
}

void speak_tone_status(Panel& p) {
    // CTCSS on with no tone stored falls through and is spoken as off.
    if (p.radio.ctcss_on && p.radio.ctcss_tone) return speak_tone(p, *p.radio.ctcss_tone);
    play_clip(p, "ctcss");
    play_clip(p, "off");
}

}  // namespace pelora
