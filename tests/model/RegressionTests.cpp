// Cases found by the fuzz targets and the sanitizer builds.
#include <DocumentText.h>
#include <Utilities.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // Passes the length along, so bytes after an embedded zero also reach the decoder.
    juce::String decode (const std::string& bytes)
    {
        return decodeDocumentText (bytes.data(), bytes.size());
    }

    // Measures the text up to its terminator and lets JUCE check exactly that many bytes. The raw
    // pointer belongs to text and is valid only while text is unchanged.
    bool isValidUtf8 (const juce::String& text)
    {
        const auto* raw = text.toRawUTF8();
        return juce::CharPointer_UTF8::isValidString (raw, static_cast<int> (std::strlen (raw)));
    }
}

// Bytes that are not UTF-8 made strings whose reading ran past their end (a lead byte
// last in a line skipped the terminator in the group splitter and the tokeniser).
TEST (RegressionTests, DocumentBytesAlwaysBecomeValidText)
{
    struct Case
    {
        std::string bytes;
        const char* expectedUtf8;
    };

    // Valid UTF-8 sequences are kept, and a byte outside one becomes the character of the same
    // number: e9 turns into U+00E9, written c3 a9. This is decided sequence by sequence, so the
    // mixed row keeps its c3 a9 and converts only the lone e9. The text ends at the first zero
    // byte. That row gives its length, 13, because a plain literal would already stop at the zero.
    const Case cases[] {
        { "plain text", "plain text" },
        { "Caf\xc3\xa9", "Caf\xc3\xa9" },
        { "Caf\xe9", "Caf\xc3\xa9" },
        { "line end lead\xe2", "line end lead\xc3\xa2" },
        { "lead \xf0\x9f then ascii", "lead \xc3\xb0\xc2\x9f then ascii" },
        { "\x80\xbf stray", "\xc2\x80\xc2\xbf stray" },
        { "\xff\xfe", "" },
        { "\xef\xbb\xbfwith mark", "with mark" },
        { std::string ("before\0after\xff", 13), "before" },
        { "mixed \xc3\xa9 and \xe9", "mixed \xc3\xa9 and \xc3\xa9" },
        { "", "" },
    };

    for (auto& c : cases)
    {
        const auto text = decode (c.bytes);
        EXPECT_TRUE (isValidUtf8 (text)) << c.bytes;
        EXPECT_EQ (text, juce::String::fromUTF8 (c.expectedUtf8)) << c.bytes;
    }
}

// JUCE's own UTF-16 reader loads misaligned 16-bit units, which is undefined.
TEST (RegressionTests, Utf16WithAByteOrderMarkIsDecodedFromAnyAddress)
{
    struct Case
    {
        std::string bytes;
        const char* expectedUtf8;
    };

    // ff fe means low byte first, fe ff high byte first. The units d83d and de00 form U+1F600,
    // while d83d alone becomes the replacement character U+FFFD. An odd last byte is dropped, and
    // a zero unit ends the text. The literals are split after the mark because a hexadecimal
    // escape would otherwise take the following "a" as one more digit.
    const Case cases[] {
        { std::string ("\xff\xfe" "a\0\xe9\0", 6), "a\xc3\xa9" },
        { std::string ("\xfe\xff" "\0a\0b", 6), "ab" },
        { std::string ("\xff\xfe" "\x3d\xd8\x00\xde", 6), "\xf0\x9f\x98\x80" },
        { std::string ("\xff\xfe" "\x3d\xd8" "a\0", 6), "\xef\xbf\xbd" "a" },
        { std::string ("\xff\xfe" "a\0b", 5), "a" },
        { std::string ("\xff\xfe" "a\0\0\0b\0", 8), "a" },
    };

    for (auto& c : cases)
    {
        // Of two neighbouring addresses one is odd, so one of the two passes reads misaligned
        // units wherever the string is stored.
        for (size_t offset : { 0, 1 })
        {
            const auto shifted = std::string (offset, 'x') + c.bytes;
            const auto text = decodeDocumentText (shifted.data() + offset, c.bytes.size());
            EXPECT_TRUE (isValidUtf8 (text));
            EXPECT_EQ (text, juce::String::fromUTF8 (c.expectedUtf8)) << "offset " << offset;
        }
    }
}

TEST (RegressionTests, Latin1WidgetLineParsesLikeItsUtf8Form)
{
    // The channel must be decoded like the visible text, or the widget would carry a name that
    // differs from its UTF-8 spelling.
    const auto line = decode ("label bounds(1, 2, 3, 4) text(\"Caf\xe9\") channel(\"drink\xe9\")");

    juce::ValueTree node ("widget");
    WidgetTree::fillFromLine (node, line, 1);

    EXPECT_EQ (WidgetTree::getString (node, PropertyIds::text), juce::String::fromUTF8 ("Caf\xc3\xa9"));
    EXPECT_EQ (WidgetTree::getString (node, PropertyIds::channel), juce::String::fromUTF8 ("drink\xc3\xa9"));
    EXPECT_EQ (WidgetTree::getBounds (node), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (RegressionTests, LoadDocumentTextDecodesTheFile)
{
    const juce::TemporaryFile temporary (".csd");
    // The bytes are written unchanged, with e9 as a single byte. The temporary file is deleted
    // when the test ends.
    const std::string bytes ("<Tamborn>\nlabel text(\"\xe9t\xe9\")\n</Tamborn>\n");
    ASSERT_TRUE (temporary.getFile().replaceWithData (bytes.data(), bytes.size()));

    EXPECT_EQ (loadDocumentText (temporary.getFile()),
               juce::String::fromUTF8 ("<Tamborn>\nlabel text(\"\xc3\xa9t\xc3\xa9\")\n</Tamborn>\n"));
    // A missing file gives an empty text, not an error.
    EXPECT_EQ (loadDocumentText (temporary.getFile().getSiblingFile ("missing.csd")), juce::String());
}

// JUCE's number reader keeps the exponent in an int: past nine digits it overflowed.
TEST (RegressionTests, NumbersWithExponentsTooLongForAnIntReadAsTheirLimit)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double expected;
    };

    // What counts is the value of the exponent, not its length: leading zeros leave
    // 1e0000000000000002 at 100. A small mantissa does not save a huge exponent, and an "e"
    // without digits after it is ignored. Without a mantissa the result is 0, whatever the
    // exponent.
    const Case cases[] {
        { "1e3333333333333331", inf },
        { " -2.5E+99999999999999 tail", -inf },
        { "1e-3333333333333333", 0.0 },
        { "0.000001e99999999999", inf },
        { "1e0000000000000002", 100.0 },
        { "2.5e3", 2500.0 },
        { ".5e1", 5.0 },
        { "1e", 1.0 },
        { "12abc", 12.0 },
        { "e99999999999", 0.0 },
        { "abc", 0.0 },
        { "", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readDouble (c.text), c.expected) << c.text;

    // Stands apart from the table because NaN is not equal to itself.
    EXPECT_TRUE (std::isnan (readDouble ("nan")));

    juce::ValueTree node ("widget");
    WidgetTree::fillFromLine (node, "rslider bounds(1e333333333333331, 2, 3, 4), range(0, 1e99999999999, 0.5)", 1);
    // The overlong exponent in the first argument must not disturb the reading of the second.
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::top), 2.0f);
    // The infinite maximum is held at the bound of every widget number.
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::max), 1.0e9f);

    // Text stored where a number is read, as presets and opcodes can leave it.
    WidgetTree::setString (node, PropertyIds::value, "-1e99999999999");
    // The bound of 1.0e9 seen above is not applied to text stored directly, so this reads as
    // infinity.
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::value), static_cast<float> (-inf));
    EXPECT_EQ (toDouble (juce::var ("1e-99999999999")), 0.0);
    EXPECT_EQ (toDouble (juce::var()), 0.0);
    // An array reads as 0 even when its only element is a number.
    EXPECT_EQ (toDouble (juce::var (juce::Array<juce::var> { 3.0 })), 0.0);
    EXPECT_EQ (toDouble (juce::var (true)), 1.0);
}
