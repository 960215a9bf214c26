/*
 * Draws the closing box as two borders and four text rows, each assembled from coloured pieces
 * written one after another. Nothing is positioned: a column is right only if the pieces before it
 * add up, so the three panes of each row must total 18, 23 and 13 cells between their dividers.
 * Write sets the colour with each piece, so none depends on the colour left by the one before.
 */
#include "shell/exit_banner.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace shell {

namespace {

constexpr int LightGrey = 7;
constexpr int Blue = 1;
constexpr int Green = 2;

// The panes' texts must fill their cells exactly, or the dividers move.
constexpr std::string_view NameTop = "SparkEd for";
constexpr std::string_view NameBottom = "quiz doors";
constexpr std::string_view SiteName = "The SparkEd home page";
constexpr std::string_view SiteCaption = "help and new versions";
constexpr std::string_view SiteAddress = " sparked.example.org ";
constexpr std::string_view SiteInvitation = "Download it free today!";
constexpr std::string_view FactOne = "Source: ";
constexpr std::string_view FactOneValue = "included";
constexpr std::string_view FactTwo = "Runs in:";
constexpr std::string_view FactTwoValue = "any terminal.";
// The padding in ExitBanner is fixed for these lengths, so a text of another length stops the
// build here until its padding is adjusted too.
static_assert(NameTop.size() == 11 && NameBottom.size() == 10);
static_assert(SiteName.size() == 21 && SiteCaption.size() == 21 && SiteAddress.size() == 21);
static_assert(SiteInvitation.size() == 23);
static_assert(FactOne.size() == 8 && FactOneValue.size() == 8 && FactTwo.size() == 8);
static_assert(FactTwoValue.size() == 13);

std::string Repeat(unsigned char code, std::size_t count) { return std::string(count, static_cast<char>(code)); }

// Takes unsigned char because a code such as 219 does not fit a signed char and would be refused
// in a braced list.
std::string Bytes(std::initializer_list<unsigned char> codes) { return std::string(codes.begin(), codes.end()); }

void Write(int colour, std::string_view text) {
    platform::TextColor(colour);
    platform::ConsoleWrite(text);
}

const std::string Margin = Repeat(' ', 12);
const std::string Thin = Bytes({179});
const std::string Double = Bytes({186});

// The top and bottom borders differ only in their corner and joint characters.
void Border(unsigned char left, unsigned char joint, unsigned char right) {
    // After the 12 blanks of Margin come 1 + 18 + 1 + 23 + 1 + 13 + 1 = 58 cells, so a box begun
    // at column 1 spans columns 13 to 70.
    Write(LightGrey, Margin + Bytes({left}) + Repeat(205, 18) + Bytes({joint}) + Repeat(205, 23) + Bytes({joint}) +
                         Repeat(205, 13) + Bytes({right}));
}

void RowStart() { Write(LightGrey, Margin + Double + " "); }

}  // namespace

void ExitBanner() {
    Border(201, 209, 187);
    platform::ConsoleWriteLn();

    RowStart();
    // The blank from RowStart, 7 cells here and 10 blanks after them fill the left pane's 18.
    Write(Blue, Bytes({219, 219, 223, 223, 223, 223, 219}));
    Write(LightGrey, Repeat(' ', 10) + Thin + " ");
    Write(Green, SiteName);
    Write(Green, " " + Thin + " ");
    Write(Green, FactOne);
    Write(LightGrey, Repeat(' ', 4) + Double);
    platform::ConsoleWriteLn();

    RowStart();
    Write(Blue, Bytes({219, 219, 220}));
    Write(LightGrey, Repeat(' ', 14) + Thin + " ");
    Write(Green, SiteCaption);
    // Three blanks, the 8 characters of FactOneValue and two more blanks fill the right pane's 13.
    Write(LightGrey, " " + Thin + "   ");
    Write(Green, FactOneValue);
    Write(LightGrey, Repeat(' ', 2) + Double);
    platform::ConsoleWriteLn();

    RowStart();
    Write(Blue, Bytes({219, 219, 219}));
    Write(Green, NameTop);
    Write(LightGrey, Repeat(' ', 3) + Thin + " ");
    Write(Green, SiteAddress);
    Write(LightGrey, " " + Thin + " ");
    Write(Green, FactTwo);
    Write(LightGrey, Repeat(' ', 4) + Double);
    platform::ConsoleWriteLn();

    RowStart();
    Write(Blue, Bytes({219, 219, 219, 220, 220, 220, 219}));
    Write(Green, NameBottom);
    Write(LightGrey, Thin);
    Write(Green, SiteInvitation);
    Write(LightGrey, Thin);
    Write(Green, FactTwoValue);
    Write(LightGrey, Double);
    platform::ConsoleWriteLn();

    // No line end follows, so the cursor stays on this row, and a box at the bottom of the screen
    // is not scrolled.
    Border(200, 207, 188);
}

}  // namespace shell
