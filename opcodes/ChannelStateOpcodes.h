#pragma once

#include "OpcodeFrame.h"

#include <string>
#include <string_view>
#include <vector>

/** Saving the engine's channels to a JSON file and loading them back. */
namespace ChannelStateFile
{
    /** Every control and string channel but the reserved ones, as indented JSON text with a
        final line break ("null" when no channel is saved). */
    std::string describeChannels (CSOUND* csound);

    /** Writes the channels to the file; false when it could not be opened or written. */
    bool saveChannels (CSOUND* csound, const std::string& fileName);

    enum class RecallResult { applied, unreadable, invalid };

    /** Writes the file's float and string members into their channels, skipping the named ones. */
    RecallResult recallChannels (CSOUND* csound, const std::string& fileName,
                                 const std::vector<std::string_view>& skipped);
}

/** tambornChannelStateSave, at the init pass (".i") or in every k-period (".k"). */
struct ChannelStateSaveOpcode : OpcodeDataBlock<1, 1>
{
    int init() { return save (false); }
    int perform() { return save (true); }

    NoteReport emptyNameReport;

private:
    int save (bool atPerformance);
};

/** tambornChannelStateRecall with a file name and, in the "SO" entry, a number of no effect. */
struct ChannelStateRecallOpcode : OpcodeDataBlock<1, 2>
{
    int init() { return recall (false); }
    int perform() { return recall (true); }

private:
    int recall (bool atPerformance);
};

/** tambornChannelStateRecall with a file name and the names of the channels to leave alone. */
struct ChannelStateRecallSkippingOpcode : OpcodeDataBlock<1, 2>
{
    int perform();
};
