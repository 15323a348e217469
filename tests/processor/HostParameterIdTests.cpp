/*
 * Checks that the parameter IDs handed to the host stay distinct when each is reduced to its VST3
 * number, and that they depend on the names in a document and not on the order of its lines. Among
 * names that share a number, the first in sorted order keeps its own name as ID and the others get
 * a different one. The first test works on plain lists of names; the others load whole documents
 * and compare the IDs by record name.
 */
#include "ProcessorTestDocuments.h"

#include <HostParameterIds.h>
#include <TambornPluginProcessor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
    /** Record name -> the ID the host gets, for every parameter the host sees. */
    std::map<juce::String, juce::String> hostIdsOf (const TambornPluginProcessor& processor)
    {
        // Keyed by name, so two maps compare equal whatever order the parameters were made in.
        // Records that are not host owned are left out, as they have no part in the host's
        // numbering.
        std::map<juce::String, juce::String> ids;
        for (const auto* record : processor.parameters)
            if (record->hostOwned)
                ids[record->name] = record->hostParameter->getParameterID();
        return ids;
    }

    /** Fails for two parameters of the host with one VST3 number. */
    void expectDistinctNumbers (const juce::AudioProcessor& processor, const juce::String& what)
    {
        // Maps each number to the first ID that produced it.
        std::map<uint32_t, juce::String> seen;
        for (const auto* parameter : processor.getParameters())
        {
            // The cast result is used without a test, so each parameter of the processor must be
            // one that carries an ID.
            const auto id = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter)->getParameterID();
            // emplace leaves an existing entry alone, so on a clash place points to the earlier
            // parameter and the message can name both.
            const auto [place, added] = seen.emplace (vst3ParameterNumber (id), id);
            EXPECT_TRUE (added) << what << ": " << id << " and " << place->second << " share " << place->first;
        }
    }

    // The sliders differ only in their channel, the one thing the IDs are made from.
    juce::String sliderLines (const juce::StringArray& channels)
    {
        juce::String lines = "form size(400, 300)\n";
        for (const auto& channel : channels)
            lines << "rslider bounds(0, 0, 50, 50), channel(\"" << channel << "\"), range(0, 1, 0.5)\n";
        return lines;
    }

    std::unique_ptr<TambornPluginProcessor> loadProcessor (const juce::File& document)
    {
        return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
    }
}

TEST (HostParameterIds, NamesSharingANumberGetDistinctOnesWhateverTheirOrder)
{
    // Each set holds names with one number ("e1" and "co" both give 3180).
    const juce::StringArray sets[] = { { "e1", "co" }, { "co", "e1", "dP" }, { "Aa", "BB" }, { "x", "x" } };

    for (const auto& names : sets)
    {
        // Guards the test data: without a shared number the checks below would prove nothing. The
        // 3180 is first letter times 31 plus second: "e1" is 101 * 31 + 49 and "co" is 99 * 31 +
        // 111.
        ASSERT_EQ (vst3ParameterNumber (names[0]), vst3ParameterNumber (names[1])) << names[0];

        const auto ids = distinctParameterIds (names);
        std::set<uint32_t> numbers;
        for (const auto& id : ids)
            numbers.insert (vst3ParameterNumber (id));
        // A set drops repeats, so equal sizes mean that no two IDs share a number. This covers the
        // twins "x" and "x" too.
        EXPECT_EQ (numbers.size(), static_cast<size_t> (names.size())) << names.joinIntoString (" ");

        // The first name in sorted order keeps its ID; reversed input gives every name the same ID.
        auto reversed = names;
        std::reverse (reversed.begin(), reversed.end());
        const auto reversedIds = distinctParameterIds (reversed);
        for (int i = 0; i < names.size(); ++i)
        {
            // Twins can only be told apart by their place.
            if (std::count (names.begin(), names.end(), names[i]) == 1)
            {
                // The name at i stands at size - 1 - i in the reversed list; of three names, 0
                // pairs with 2.
                EXPECT_EQ (ids[i], reversedIds[names.size() - 1 - i]) << names[i];
            }
        }

        auto sorted = names;
        // The false keeps the sort case sensitive. For "co", "e1" and "dP" the first is "co",
        // which therefore keeps its name.
        sorted.sort (false);
        EXPECT_EQ (ids[names.indexOf (sorted[0])], sorted[0]);
    }

    // Names without a collision keep their own IDs, so saved automation of them still matches.
    EXPECT_EQ (distinctParameterIds ({ "gain", "cutoff", "e1" }), juce::StringArray ({ "gain", "cutoff", "e1" }));
}

TEST (HostParameterIds, ADocumentKeepsItsIdsAcrossLoadsAndReorderedLines)
{
    ScratchFolder scratch;
    // "co" and "e1" share a number and "gain" does not. "co" sorts first, so only "e1" should get
    // a changed ID, in either order of the lines.
    const auto document = scratch.write ("Synth.csd", makeDocument (sliderLines ({ "co", "gain", "e1" })));
    const auto reordered = scratch.write ("Other.csd", makeDocument (sliderLines ({ "e1", "co", "gain" })));

    const auto first = loadProcessor (document);
    expectDistinctNumbers (*first, "first load");
    const auto ids = hostIdsOf (*first);
    EXPECT_EQ (ids.at ("gain"), "gain");
    EXPECT_EQ (ids.at ("co"), "co");
    EXPECT_NE (ids.at ("e1"), "e1");

    // The processor made here lives only until the end of the statement, which is enough because
    // the map holds copies of the strings.
    EXPECT_EQ (hostIdsOf (*loadProcessor (document)), ids);
    EXPECT_EQ (hostIdsOf (*loadProcessor (reordered)), ids);

    // The plug-in's own lookups still go by the widget's name.
    EXPECT_EQ (first->findHostParameter ("e1")->hostParameter->channel, "e1");
}

TEST (HostParameterIds, TheExampleDocumentsGiveDistinctNumbers)
{
    // The search does not descend into subfolders. An empty result fails below, so a wrong folder
    // cannot pass as success.
    const auto examples = juce::File (TAMBORN_EXAMPLES_FOLDER).findChildFiles (juce::File::findFiles, false, "*.csd");
    ASSERT_FALSE (examples.isEmpty());

    int count = 0;
    for (const auto& example : examples)
    {
        const auto processor = loadProcessor (example);
        count += processor->getParameters().size();
        expectDistinctNumbers (*processor, example.getFileName());
    }
    // Documents without parameters pass the check above trivially; the total makes sure that
    // numbers were really compared.
    EXPECT_GT (count, 10);
}

TEST (HostParameterIds, FiveThousandRandomChannelsGetDistinctNumbersInAnyOrder)
{
    // Two and three letter names: their numbers lie so close together that hundreds collide.
    juce::Random random (29);
    // The 52 letters come first, so a draw below 52 gives a name that starts with a letter; later
    // characters may also be digits or the underscore.
    const juce::String letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    juce::StringArray names;
    std::set<juce::String> unique;

    // One or two characters follow the first, which allows 52 * 63 + 52 * 63 * 63 = 209664 names,
    // far more than the 5000 wanted, so the loop ends soon even though repeats are thrown away.
    while (names.size() < 5000)
    {
        juce::String name;
        name << letters[random.nextInt (52)];
        for (int i = 0, length = 1 + random.nextInt (2); i < length; ++i)
            name << letters[random.nextInt (letters.length())];
        if (unique.insert (name).second)
            names.add (name);
    }

    std::set<uint32_t> plainNumbers;
    for (const auto& name : names)
        plainNumbers.insert (vst3ParameterNumber (name));
    // Fewer than 4800 numbers for 5000 names means that more than 200 names fall on a number
    // already taken, so the distinct IDs below are earned.
    ASSERT_LT (plainNumbers.size(), 4800u) << "the names should collide";

    ScratchFolder scratch;
    const auto processor = loadProcessor (scratch.write ("Many.csd", makeDocument (sliderLines (names))));
    // The form line adds no parameter, so the count equals the number of sliders.
    ASSERT_EQ (processor->getParameters().size(), 5000);
    expectDistinctNumbers (*processor, "5000 names");

    auto shuffled = names;
    // Shuffles from the end: each place i swaps with a random place from 0 to i, itself included.
    // It draws from the same seeded generator as the names, so a failure can be repeated.
    for (int i = shuffled.size() - 1; i > 0; --i)
        shuffled.strings.swap (i, random.nextInt (i + 1));
    const auto again = loadProcessor (scratch.write ("Shuffled.csd", makeDocument (sliderLines (shuffled))));
    EXPECT_EQ (hostIdsOf (*again), hostIdsOf (*processor));
}
