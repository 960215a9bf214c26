#include "console/key_reader.h"

#include "console/help_viewer.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace console {

namespace {

std::uint8_t LastSecond = 255;
std::uint8_t RepeatedScanCode = 0;
int RepeatsLeft = 0;
// ReadKeyIdle calls under way: F1 help waits for keys within the wait.
int ReadsUnderWay = 0;

struct ReadUnderWay {
    ReadUnderWay() { ++ReadsUnderWay; }
    ~ReadUnderWay() { --ReadsUnderWay; }
    ReadUnderWay(const ReadUnderWay&) = delete;
    ReadUnderWay& operator=(const ReadUnderWay&) = delete;
};

bool WatchedChanged() { return ReadsUnderWay == 1 && IdleCheck != nullptr && IdleCheck(); }

// Keys that arrived while the program was busy (during a beep, file work or
// a long redraw) were typed at a screen the user had not seen yet, such as a
// Yes typed before its confirmation box appeared, so they are dropped. Keys
// that arrived while the program was attentive are typed at this prompt, the
// way a burst arrives over a remote link: all of them, in order. A paste in
// progress is kept for the field editor, which takes it as typed.
void DiscardTypeAhead() {
    if (!platform::BusySinceLastKey()) {
        return;
    }
    platform::TakeArrivedInput();
    while (platform::KeyPressed() && !(AcceptPaste && platform::NextKeyIsPasted())) {
        platform::ReadKey();
    }
}

// Takes one waiting key, both codes of an extended one; a pasted key is taken
// only by the field editor.
std::uint8_t TakeWaitingKey() {
    const bool pasted = platform::NextKeyIsPasted();
    if (pasted && !AcceptPaste) {
        platform::ReadKey();
        return NoKey;
    }
    LastKeyPasted = pasted;
    std::uint8_t key = platform::ReadKey();
    if (key == 0) {
        ExtendedKey = true;
        key = platform::ReadKey();
    }
    return key;
}

}  // namespace

void RepeatExtendedKey(std::uint8_t scanCode, int times) {
    RepeatedScanCode = scanCode;
    RepeatsLeft = times;
}

std::uint8_t ReadKeyIdle() {
    // A screen redrawn for what others changed is no key: the blanker still
    // counts the seconds since the SYSOP's last one.
    static std::uint8_t idle = 0;
    static bool returnedWatchedChange = false;
    if (!returnedWatchedChange) idle = 0;
    returnedWatchedChange = false;
    std::uint8_t key = NoKey;
    ExtendedKey = false;
    LastKeyPasted = false;
    if (RepeatsLeft > 0) {
        --RepeatsLeft;
        ExtendedKey = true;
        SetColors(NormalColors);
        return RepeatedScanCode;
    }
    const ReadUnderWay underWay;
    DiscardTypeAhead();
    do {
        bool busy = false;
        if (SecondTicked()) {
            busy = true;
            idle = static_cast<std::uint8_t>(idle + 1);
            if (idle == IdleBlankSeconds) {
                BlankScreen();
                idle = 0;
            }
            DrawStatusLine();
            if (key == NoKey && !platform::KeyPressed() && WatchedChanged()) {
                ExtendedKey = true;
                key = KeyWatchedChange;
                returnedWatchedChange = true;
            }
        }
        if (platform::KeyPressed()) {
            busy = true;
            key = TakeWaitingKey();
        }
        if (key == ScanF1 && ExtendedKey) {
            // Help is a menu: a paste under way in a field must not choose in it.
            const bool pasteAccepted = AcceptPaste;
            AcceptPaste = false;
            ShowHelp(HelpTopic);
            AcceptPaste = pasteAccepted;
            // Keys typed while its not-found message stood were meant for
            // that message, not for this prompt.
            DiscardTypeAhead();
            ExtendedKey = false;
            key = NoKey;
            AbortFlag = false;
        }
        if (key == NoKey && !busy) {
            platform::IdleWait();
        }
    } while (key == NoKey);
    SetColors(NormalColors);
    return key;
}

bool SecondTicked() {
    const auto second = static_cast<std::uint8_t>(platform::GetTime().Second);
    const bool ticked = second != LastSecond;
    LastSecond = second;
    return ticked;
}

std::string ClockText() {
    const platform::TimeOfDay now = platform::GetTime();
    const int hour = now.Hour > 12 ? now.Hour - 12 : now.Hour;
    std::string text = hour < 10 ? " " : "";
    text += NumberText(hour) + ":";
    if (now.Minute < 10) {
        text += "0";
    }
    text += NumberText(now.Minute);
    text += now.Hour > 12 ? "p" : "a";
    return text;
}

void DrawStatusLine() {
    const CursorShape shape = GetCursorShape();
    const CursorPos pos = SaveCursorPos();
    SetColors(BarColors);
    const std::string text = PadRight(" " + ProgramTitle, 67) + "Time: " + ClockText() + " ";
    FastWrite(0, 0, Attribute(BarColors), text);
    RestoreCursorPos(pos);
    SetCursorShape(shape);
}

// The blanker keeps its own copy of the screen rather than a level of the
// region stack: it may come while help is nested so deep that every level is
// taken, and must still give the whole screen back.
void BlankScreen() {
    const CursorShape shape = GetCursorShape();
    HideCursor();
    const platform::CellArray screen = platform::Cells();
    const CursorPos pos = SaveCursorPos();
    platform::TextBackground(0);
    platform::ClearScreen();
    while (!platform::KeyPressed()) {
        platform::IdleWait();
    }
    if (platform::ReadKey() == 0) {
        platform::ReadKey();
    }
    for (std::size_t cell = 0; cell < screen.size(); ++cell) {
        platform::StoreCell(static_cast<int>(cell % platform::ScreenColumns),
                            static_cast<int>(cell / platform::ScreenColumns), screen[cell]);
    }
    RestoreCursorPos(pos);
    SetCursorShape(shape);
}

}  // namespace console
