/*
 * Checks colour conversions and the Windows-1252 code page: plain colours swap between $BBGGRR
 * order and opaque ARGB, system colours resolve through a table, and all 256 bytes decode to
 * characters that encode back to the same bytes.
 */
#include "platform/Colors.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

TEST(Colors, RgbValuesAndSystemColoursResolve) {
    EXPECT_EQ(ColorToRgb(clRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToRgb(0xB4DDE9), 0xFFE9DDB4u); // $BBGGRR
    // Going back drops the FF alpha byte and restores the $BBGGRR order.
    EXPECT_EQ(RgbToColor(0xFFE9DDB4u), 0xB4DDE9u);
    // System colours come from one fixed table.
    EXPECT_EQ(ResolveColor(clBtnFace), 0xF0F0F0u);
    EXPECT_EQ(ResolveColor(clBtnShadow), 0xA0A0A0u);
    EXPECT_EQ(ResolveColor(clBtnHighlight), 0xFFFFFFu);
    EXPECT_EQ(ResolveColor(clGrayText), 0x6D6D6Du);
    EXPECT_EQ(ResolveColor(clSystemColor | 200), clBlack); // unknown index
    EXPECT_EQ(ResolveColor(clCream), clCream);
}

TEST(Win1252, RoundTripsTheCodePage) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString s = DecodeWin1252(all);
    EXPECT_EQ(s.size(), 256);
    EXPECT_EQ(s[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(s[0xB0], QChar(0x00B0)); // degree sign
    EXPECT_EQ(s[0xDC], QChar(0x00DC)); // U umlaut
    EXPECT_EQ(EncodeWin1252(s), all);
    // A character outside the code page encodes as a single question mark.
    EXPECT_EQ(EncodeWin1252(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
}
