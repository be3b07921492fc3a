// SPDX-License-Identifier: MIT
#include "drill/HeldKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A key held a moment too long acts once: each press tells whether it only repeats a held key.

namespace {

// Plays short sequences of keyboard events into a drill::HeldKeys and checks its answer at each
// press. Each row of the table becomes a test case with an object of its own, while the events
// within a row share that object, so their order decides what a press should give.
constexpr int Enter = 13;
constexpr int P = 'P';

struct Event
{
    enum Kind { Press, MarkedRepeat, Release, KeyboardLost } What;
    // An event that leaves the key out means Enter, as { Event::Release } does; KeyboardLost
    // ignores it.
    int Key = Enter;
    bool ExpectRepeat = false; // for presses
};

struct Row
{
    // Ends up in the GoogleTest case name, so it must be unique in the table and free of spaces
    // and punctuation.
    const char *Name;
    std::vector<Event> Events;
};

const Row Rows[] = {
    { "FirstPressIsNew", { { Event::Press, Enter, false } } },
    { "PressWithoutReleaseRepeats",
      { { Event::Press, Enter, false },
        { Event::Press, Enter, true },
        { Event::Press, Enter, true } } },
    { "PressAfterReleaseIsNew",
      { { Event::Press, Enter, false }, { Event::Release }, { Event::Press, Enter, false } } },
    { "MarkedRepeatRepeatsEvenAfterARelease",
      { { Event::Press, Enter, false },
        { Event::Release },
        { Event::MarkedRepeat, Enter, true } } },
    { "OtherKeysAreTheirOwn",
      { { Event::Press, Enter, false }, { Event::Press, P, false }, { Event::Press, P, true } } },
    { "ReleaseOfAnotherKeyKeepsThisOneDown",
      { { Event::Press, Enter, false }, { Event::Release, P }, { Event::Press, Enter, true } } },
    { "KeysLetGoElsewhereAreForgotten",
      { { Event::Press, Enter, false }, { Event::KeyboardLost }, { Event::Press, Enter, false } } },
};

class HeldKeysTest : public testing::TestWithParam<Row>
{
};

TEST_P(HeldKeysTest, TellsRepeatsFromNewPresses)
{
    drill::HeldKeys keys;
    int step = 0;
    for (const Event &event : GetParam().Events) {
        SCOPED_TRACE("event " + std::to_string(++step));
        switch (event.What) {
        case Event::Press:
        case Event::MarkedRepeat:
            // Asking also records the key as down: for two Enter presses in a row the first call
            // gives false and the second true, with no other call between them.
            EXPECT_EQ(keys.IsRepeat(event.Key, event.What == Event::MarkedRepeat),
                      event.ExpectRepeat);
            break;
        case Event::Release:
            keys.Released(event.Key);
            break;
        case Event::KeyboardLost:
            keys.Forget();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, HeldKeysTest, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<Row> &info) { return info.param.Name; });

} // namespace
