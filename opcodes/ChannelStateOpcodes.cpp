// JUCE and the library headers before the engine's, whose macros clash with names inside <chrono>.
#include <Vocabulary.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ChannelStateOpcodes.h"
#include "StoredJson.h"
#include "StringOpcodes.h"

namespace
{
    // Turns each pair of backslashes into one slash and leaves a single backslash alone. The
    // search resumes just past the slash it wrote, so four backslashes in a row become "//".
    std::string withSlashesForDoubleBackslashes (std::string text)
    {
        for (auto found = text.find ("\\\\"); found != std::string::npos; found = text.find ("\\\\", found + 1))
            text.replace (found, 2, "/");

        return text;
    }

    bool isSkippedBySave (const char* name)
    {
        const auto& skipList = ReservedChannels::channelStateSkipList();
        return std::any_of (skipList.begin(), skipList.end(),
                            [name] (const juce::String& reserved) { return reserved == juce::CharPointer_UTF8 (name); });
    }

    /** Releases the engine's channel list however the walk ends. */
    struct ChannelList
    {
        explicit ChannelList (CSOUND* engine) : csound (engine), count (csound->ListChannels (csound, &channels)) {}
        ~ChannelList() { if (channels != nullptr) csoundDeleteChannelList (csound, channels); }

        // The order of these members matters: they are initialised as declared, and the
        // initialiser of count fills channels. Were count declared first, the nullptr of channels
        // would overwrite the list pointer and the destructor would release nothing.
        CSOUND* csound;
        controlChannelInfo_t* channels = nullptr;
        int count;
    };
}

namespace ChannelStateFile
{
    std::string describeChannels (CSOUND* csound)
    {
        // Starts as JSON null and turns into an object when the first member is written.
        nlohmann::json document;
        const ChannelList list (csound);

        for (int i = 0; i < list.count; ++i)
        {
            const char* name = list.channels[i].name;

            if (name == nullptr || isSkippedBySave (name))
                continue;

            // Stored as a double so that a whole value keeps its fraction in the file: 1 is
            // written as 1.0, which recallChannels accepts as a float, while a plain 1 would be
            // passed over.
            if (auto* value = ChannelAccess::storage<MYFLT> (csound, name, ChannelAccess::readControl))
                document[name] = static_cast<double> (*value);

            if (auto* record = ChannelAccess::storage<STRINGDAT> (csound, name, ChannelAccess::readString))
            {
                std::string text;
                // The text is copied under the channel's lock because a writer may replace the
                // record's memory; the conversion of backslashes waits until the lock is released.
                ChannelAccess::withChannelLock (csound, name, [&] { text = record->data != nullptr ? record->data : ""; });
                document[name] = withSlashesForDoubleBackslashes (text);
            }
        }

        // A text that is not UTF-8 is written with replacement characters instead of failing.
        return document.dump (4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }

    bool saveChannels (CSOUND* csound, const std::string& fileName)
    {
        std::ofstream file (withSlashesForDoubleBackslashes (fileName), std::ios::out | std::ios::trunc);

        if (! file.is_open())
            return false;

        file << describeChannels (csound);
        // Closing flushes the buffered text, so a write that fails only now, on a full disk for
        // example, still shows in fail() below.
        file.close();
        return ! file.fail();
    }

    RecallResult recallChannels (CSOUND* csound, const std::string& fileName,
                                 const std::vector<std::string_view>& skipped)
    {
        std::string text;

        if (! fileName.empty())
        {
            std::ifstream file (fileName);

            if (! file.is_open())
                return RecallResult::unreadable;

            text.assign (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
        }

        const auto document = parseStoredJson (text, false);

        if (document.is_discarded())
            return RecallResult::invalid;

        // Valid JSON of another kind has no members to apply. The "null" that describeChannels
        // writes when there are no channels ends here as a success.
        if (! document.is_object())
            return RecallResult::applied;

        for (const auto& [name, value] : document.items())
        {
            if (std::find (skipped.begin(), skipped.end(), std::string_view (name)) != skipped.end())
                continue;

            // The JSON type picks the channel type. Integers, booleans, nulls and nested values
            // match neither branch and are ignored.
            if (value.is_number_float())
            {
                if (auto* storage = ChannelAccess::storage<MYFLT> (csound, name.c_str(), ChannelAccess::readControl))
                    ChannelAccess::storeControl (storage, value.get<double>());
            }
            else if (value.is_string())
            {
                if (auto* record = ChannelAccess::storage<STRINGDAT> (csound, name.c_str(), ChannelAccess::readString))
                {
                    const auto& newText = value.get_ref<const std::string&>();
                    // Setting the text changes the record's memory, hence the same lock that
                    // describeChannels takes for reading.
                    ChannelAccess::withChannelLock (csound, name.c_str(), [&] { OpcodeText::setString (csound, record, newText); });
                }
            }
        }

        return RecallResult::applied;
    }
}

int ChannelStateSaveOpcode::save (bool atPerformance)
{
    const std::string fileName = inputText (0);

    // Comes before the plain empty test, which would otherwise answer with NOTOK during
    // performance too.
    if (fileName.empty() && atPerformance)
        return skipRestOfPeriod (emptyNameReport, "tambornChannelStateSave", "the file name is empty");

    if (fileName.empty())
    {
        message ("channelSaveState - Filename is empty\n");
        return NOTOK;
    }

    // An exception must not travel into the engine that calls the opcode, so it ends as output 0,
    // like a file that cannot be opened.
    try
    {
        *outputNumber (0) = ChannelStateFile::saveChannels (csound, fileName) ? 1 : 0;
    }
    catch (const std::exception&)
    {
        *outputNumber (0) = 0;
    }

    return OK;
}

namespace
{
    template <typename Opcode>
    int recallInto (Opcode& opcode, const std::vector<std::string_view>& skipped, bool atPerformance)
    {
        const std::string fileName = opcode.inputText (0);
        auto report = [&] (const std::string& text)
        {
            return atPerformance ? opcode.perfError (text.c_str()) : opcode.initError (text.c_str());
        };

        // Also the answer when recallChannels throws: the catch below is empty, so an exception is
        // reported as invalid JSON.
        auto result = ChannelStateFile::RecallResult::invalid;

        try
        {
            result = ChannelStateFile::recallChannels (opcode.csound, fileName, skipped);
        }
        catch (const std::exception&)
        {
        }

        switch (result)
        {
            case ChannelStateFile::RecallResult::unreadable:
                *opcode.outputNumber (0) = 0;
                return report ("Unable to open file:\n" + fileName
                               + "\nPlease make sure you have the correct filenanme and extension\n");

            case ChannelStateFile::RecallResult::invalid:
                return report ("Found invalid JSON data in " + fileName + "\n");

            case ChannelStateFile::RecallResult::applied:
                break;
        }

        *opcode.outputNumber (0) = 1;
        return OK;
    }
}

int ChannelStateRecallOpcode::recall (bool atPerformance)
{
    // With an empty skip list, no member is held back by name.
    return recallInto (*this, {}, atPerformance);
}

int ChannelStateRecallSkippingOpcode::perform()
{
    return recallInto (*this, OpcodeText::readStringArray (inputArray (1)), true);
}
