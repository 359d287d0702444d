// The display options: defaults, the user's settings across a restart, damaged settings and the
// render command line.
#include "app/TeachingOptions.h"
#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests use the fixture's SettingsFile, WriteSettingsFile and SettingsDir to read and write
// the user settings.
class TeachingOptionsTest : public TOwnSettingsTest {};

} // namespace

TEST_F(TeachingOptionsTest, StartAllOffAndSurviveARestart) {
    TTeachingOptions first;
    EXPECT_TRUE(first.AllOff());
    // With no settings file, loading keeps every option off.
    first.LoadFromUserSettings(); // nothing stored yet
    EXPECT_TRUE(first.AllOff());

    first.SetReconstruction(rkLinear);
    first.SetNyquistMarker(true);
    first.SetPowerInDb(true);
    first.SetMouseMode(maZoomDrag);
    first.SetAliasCurve(true);
    first.SetSampleStyle(smStems);
    first.SetQuantisationError(true);
    // Saving reports success and creates the settings file.
    ASSERT_TRUE(first.SaveToUserSettings());
    EXPECT_TRUE(QFile::exists(SettingsFile()));

    TTeachingOptions second; // the next run
    second.LoadFromUserSettings();
    EXPECT_TRUE(second == first);
    EXPECT_EQ(second.Reconstruction(), rkLinear);
    EXPECT_TRUE(second.NyquistMarker());
    EXPECT_FALSE(second.AliasReadout());
    EXPECT_TRUE(second.PowerInDb());
    EXPECT_EQ(second.MouseMode(), maZoomDrag);
    EXPECT_TRUE(second.AliasCurve());
    EXPECT_FALSE(second.Images());
    EXPECT_EQ(second.SampleStyle(), smStems);
    EXPECT_FALSE(second.FilteredCurve());
    EXPECT_TRUE(second.QuantisationError());

    // Switching everything off is stored too.
    second.Reset();
    ASSERT_TRUE(second.SaveToUserSettings());
    TTeachingOptions third;
    third.SetAliasReadout(true);
    // Loading replaces the AliasReadout set just before with the stored all-off state.
    third.LoadFromUserSettings();
    EXPECT_TRUE(third.AllOff());
}

TEST_F(TeachingOptionsTest, DamagedSettingsReadAsOff) {
    // Every value that is not understood reads as that option's default.
    WriteSettingsFile("[Teaching]\n"
                      "Reconstruction=cubic\n"
                      "NyquistMarker=yes please\n"
                      "AliasReadout=2\n"
                      "PowerInDb=\n"
                      "MouseMode=rotate\n"
                      "LinkedZoom=sure\n"
                      "AliasCurve=on\n"
                      "Images=-1\n"
                      "SampleStyle=bubbles\n"
                      "FilteredCurve=\n"
                      "QuantisationError=yes\n"
                      "AboutAtStart=maybe\n"); // a default-on option stays on
    TTeachingOptions o;
    // Set before loading to show that the load overwrites it.
    o.SetNyquistMarker(true); // loading replaces every option
    o.LoadFromUserSettings();
    EXPECT_TRUE(o.AllOff());

    // Values are trimmed and matched without case, true and 1 both count as on, and a line without
    // "=" is skipped.
    WriteSettingsFile("[Teaching]\nReconstruction= Sinc \nAliasReadout=true\nMouseMode=pan\n"
                      "AboutAtStart=false\nSampleStyle= Dots \nImages=1\n"
                      "garbage line without equals\n");
    o.LoadFromUserSettings();
    EXPECT_FALSE(o.AboutAtStart());
    EXPECT_EQ(o.SampleStyle(), smDots);
    EXPECT_TRUE(o.Images());
    EXPECT_EQ(o.Reconstruction(), rkSinc);
    EXPECT_TRUE(o.AliasReadout());
    EXPECT_EQ(o.MouseMode(), maPan);
}

TEST_F(TeachingOptionsTest, UnwritableSettingsAreReported) {
    // The settings directory would have to be created where a file is.
    QFile blocker(SettingsDir.filePath(QStringLiteral("SamplingTheorem")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TTeachingOptions o;
    o.SetPowerInDb(true);
    QString message;
    // The save fails, and its message names the settings file.
    EXPECT_FALSE(o.SaveToUserSettings(&message));
    EXPECT_TRUE(message.contains(QStringLiteral("sampling-theorem.conf"))) << message.toStdString();
    EXPECT_TRUE(o.PowerInDb()); // the options themselves stay
}

TEST_F(TeachingOptionsTest, ChangedFiresOncePerRealChange) {
    TTeachingOptions o;
    QSignalSpy spy(&o, &TTeachingOptions::Changed);
    // Only this first call changes anything: the repeat is equal, maRotate and maPanHoriz are
    // refused, the out-of-range values 7 and 3 are refused, and smTicks is already the style, so
    // Changed fires once.
    o.SetNyquistMarker(true);
    o.SetNyquistMarker(true);
    o.SetMouseMode(maRotate); // not offered: ignored
    o.SetMouseMode(maPanHoriz);
    o.SetReconstruction(TReconstructionKind(7));
    o.SetSampleStyle(TSampleStyle(3));
    o.SetSampleStyle(smTicks);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(o.SampleStyle(), smTicks);
    EXPECT_EQ(o.MouseMode(), maNone);
    EXPECT_EQ(o.Reconstruction(), rkNone);

    TTeachingOptions other;
    other.SetReconstruction(rkSinc);
    other.SetAliasReadout(true);
    // Assign changes two options but emits Changed only once.
    o.Assign(other); // several options, one signal
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(o == other);
    // Assigning equal options fires nothing; the Reset afterwards fires once.
    o.Assign(other);
    o.Reset();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(o.AllOff());
}
