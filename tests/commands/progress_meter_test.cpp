// The progress line of a long command: drawn only when shown, only when
// the percentage changes, and cleared before the next message.
#include "commands/progress_meter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgressMeterTest, NotShownWritesNothingAndHandsOutNoReport) {
    std::ostringstream out;
    {
        commands::ProgressMeter meter(out, false, "import");
        EXPECT_FALSE(meter.Report());
        meter.Finish();
    }
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressMeterTest, ShownDrawsEachNewPercentageAndClearsItsLine) {
    std::ostringstream out;
    commands::ProgressMeter meter(out, true, "export");
    const data::ProgressReport report = meter.Report();
    ASSERT_TRUE(report);
    report(1, 4);
    report(1, 4);  // the same percentage: nothing new
    report(4, 4);
    meter.Finish();
    const std::string quarter = "\rexport [" + std::string(10, '#') + std::string(30, ' ') + "] 25%";
    const std::string whole = "\rexport [" + std::string(40, '#') + "] 100%";
    EXPECT_EQ(out.str(), quarter + whole + "\r" + std::string(54, ' ') + "\r");
    meter.Finish();  // once cleared, nothing more
    EXPECT_EQ(out.str(), quarter + whole + "\r" + std::string(54, ' ') + "\r");
}

}  // namespace
