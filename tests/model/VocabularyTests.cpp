/*
 * Pins the vocabulary of property identifiers, widget type words and reserved channel names, and
 * the hash of identifier names. Table sizes are counted by expanding the table macros with a macro
 * that adds one for each row, so adding or losing a row shows up as a changed number. Other tests
 * fix exact spellings and check that the names can be read before main() starts.
 */
#include "WidgetTree.h"

#include <gtest/gtest.h>

namespace
{
// A translation-unit static that reads the vocabulary while this unit initialises.
const juce::Identifier channelSeenAtStaticInit = PropertyIds::channel;
// C++ leaves the order of dynamic initialisation between translation units open, so an ordinary
// global defined elsewhere might still be unbuilt when it is copied here.
const juce::String rsliderSeenAtStaticInit = WidgetTypes::rslider;

int countIdentifiers()
{
    int count = 0;
   // Ignores both arguments, so the expansion is simply one increment per table row.
   #define TAMBORN_COUNT(name, text) ++count;
    TAMBORN_PROPERTY_IDENTIFIERS (TAMBORN_COUNT)
   #undef TAMBORN_COUNT
    return count;
}
} // namespace

TEST (Vocabulary, CountsMatchTheTables)
{
    int strings = 0, types = 0, channels = 0;
   #define TAMBORN_COUNT2(name, text) ++strings;
    TAMBORN_PROPERTY_STRINGS (TAMBORN_COUNT2)
   #undef TAMBORN_COUNT2
   #define TAMBORN_COUNT3(name, text) ++types;
    TAMBORN_WIDGET_TYPES (TAMBORN_COUNT3)
   #undef TAMBORN_COUNT3
   #define TAMBORN_COUNT4(name, text) ++channels;
    TAMBORN_RESERVED_CHANNELS (TAMBORN_COUNT4)
   #undef TAMBORN_COUNT4

    EXPECT_EQ (countIdentifiers(), 253);
    // An exact number: a deliberate change to the table has to be made here as well.
    EXPECT_EQ (strings, 8);
    EXPECT_EQ (types, 46);
    EXPECT_EQ (ReservedChannels::hostApplicationChannels().size(), 18);
    EXPECT_GE (channels, 17 + 18);
}

TEST (Vocabulary, IdentifiersComparePooledTextCaseSensitively)
{
    EXPECT_EQ (juce::Identifier ("channel"), PropertyIds::channel);
    EXPECT_NE (juce::Identifier ("Channel"), PropertyIds::channel);
    EXPECT_NE (PropertyIds::colour_0, PropertyIds::colour);
    // The colon cannot occur in a C++ name, so the member says colour_0 while its text is
    // "colour:0". In amprange_max the underscore belongs to the text.
    EXPECT_EQ (PropertyIds::colour_0.toString(), "colour:0");
    EXPECT_EQ (PropertyIds::minxX.toString(), "minxX");
    EXPECT_EQ (PropertyIds::amprange_max.toString(), "amprange_max");
    EXPECT_EQ (PropertyIds::CURRENT_WIDGET.toString(), "CURRENT_WIDGET");
    EXPECT_EQ (juce::Identifier (PropertyIds::cellHeight), juce::Identifier ("cellHeight"));

    juce::ValueTree node ("node");
    // Stored under a different spelling, the property must not be found under "channel".
    node.setProperty (juce::Identifier ("Channel"), 1, nullptr);
    EXPECT_FALSE (node.hasProperty (PropertyIds::channel));
}

TEST (Vocabulary, UsableDuringStaticInitialisation)
{
    EXPECT_EQ (channelSeenAtStaticInit.toString(), "channel");
    EXPECT_EQ (rsliderSeenAtStaticInit, "rslider");
}

TEST (Vocabulary, TypeWordsMatchOnlyLetterForLetter)
{
    EXPECT_NE (juce::String ("RSlider"), WidgetTypes::rslider);
    EXPECT_EQ (juce::String ("rslider"), WidgetTypes::rslider);
}

TEST (Vocabulary, ReservedChannelNamesAndSkipList)
{
    EXPECT_EQ (ReservedChannels::HOST_BPM, "HOST_BPM");
    EXPECT_EQ (ReservedChannels::MOUSEWHEEL_DELTA_Y, "MOUSEWHEEL_DELTA_Y");
    EXPECT_EQ (ReservedChannels::platformFlagChannels(), juce::StringArray ({ "Linux", "LINUX" }));

    // Names in the first list must stay off the skip list and those in the second must be on it.
    // Platform names appear in more than one spelling, each of which is checked.
    const auto& skipped = ReservedChannels::channelStateSkipList();
    for (auto saved : { "COMMON_DOCUMENTS_DIRECTORY", "PRESET_STATE", "IS_BYPASSED", "IS_A_STANDALONE",
                        "LAST_TEXT_DROPPED", "KEY_PRESSED", "KEY_DOWN", "KEY_MODIFIERS",
                        "MOUSEWHEEL_DELTA_X", "MOUSEWHEEL_DELTA_Y" })
        EXPECT_FALSE (skipped.contains (saved)) << saved;

    for (auto skippedName : { "HOST_BPM", "Windows", "WINDOWS", "Linux", "LINUX", "MACOS", "Mac", "Cubase",
                              "IS_A_PLUGIN", "CSOUND_GESTURES", "CURRENT_WIDGET", "USER_HOME_DIRECTORY" })
        EXPECT_TRUE (skipped.contains (skippedName)) << skippedName;
}

TEST (IdentifierHash, MatchesTheRecursiveRule)
{
    // Recursive definition: hash(text) = hash(text without first byte) * 101 + first byte.
    const auto recursive = [] (const char* text)
    {
        // A std::function, so that the lambda can call itself by name. For "bpm": 'm' gives 109,
        // then 109 * 101 + 112 = 11121, then 11121 * 101 + 98 = 1123319, the value expected below.
        std::function<std::uint64_t (const char*)> h = [&] (const char* t) -> std::uint64_t
        {
            return *t == 0 ? 0 : h (t + 1) * 101u + (std::uint64_t) (std::int64_t) (std::int8_t) *t;
        };
        return h (text);
    };

    // Also proves that the hash can be computed at compile time.
    static_assert (hashIdentifierName ("") == 0);
    EXPECT_EQ (hashIdentifierName ("bpm"), 1123319u);
    // Bytes count as signed: -87 * 101 - 61 = -8848, which wraps to 2^64 - 8848. Unsigned bytes
    // would give a small positive number.
    EXPECT_EQ (hashIdentifierName ("\xc3\xa9"), 18446744073709542768ull);
    for (auto word : { "bounds", "channel", "colour:0", "trackerColour", "a_b", "x" })
        EXPECT_EQ (hashIdentifierName (word), recursive (word)) << word;

    // Long enough that one stack frame per character could exhaust the stack, so the function has
    // to get by without such recursion.
    const std::string longWord (200000, 'q');
    EXPECT_NE (hashIdentifierName (longWord.c_str()), 0u);
}
