#include "OpcodeRegistration.h"

namespace
{
    constexpr int initPass = 1;
    constexpr int perfPass = 2;
    constexpr int bothPasses = 3;

    /** A row whose body a later family provides: kept for the order, never registered. */
    OpcodeRegistration pending (const char* name, const char* outputs, const char* inputs, int passes)
    {
        return { name, 0, passes, outputs, inputs, nullptr, nullptr };
    }
}

const std::vector<OpcodeRegistration>& opcodeRegistrationTable()
{
    // A family replaces its pending rows by built ones (record size and entries) in place.
    static const std::vector<OpcodeRegistration> table {
        pending ("strToFile.SSO", "i", "SSO", initPass),
        pending ("fileToStr.i", "S", "S", initPass),
        pending ("tambornChannelStateSave.i", "i", "S", initPass),
        pending ("tambornChannelStateSave.k", "k", "S", perfPass),
        pending ("tambornChannelStateRecall.i", "i", "S", initPass),
        pending ("tambornChannelStateRecall.k", "k", "SO", perfPass),
        pending ("tambornChannelStateRecall.k", "k", "SS[]", perfPass),
        pending ("strToArray.ii", "S[]", "SS", initPass),
        pending ("strRemove.ii", "S", "SSo", initPass),
        pending ("tambornWriteStateData.ss", "", "iS", initPass),
        pending ("tambornReadStateData.i", "S", "", bothPasses),
        pending ("tambornHasStateData.k", "k", "", perfPass),
        pending ("tambornGetStateValue.s", "k", "S", perfPass),
        pending ("tambornGetStateValue.s", "k[]", "S", perfPass),
        pending ("tambornGetStateValue.s", "S", "S", bothPasses),
        pending ("tambornGetStateValue.s", "S[]", "S", bothPasses),
        pending ("tambornSetStateValue.s", "", "Sk", perfPass),
        pending ("tambornSetStateValue.s", "", "Sk[]", perfPass),
        pending ("tambornSetStateValue.s", "", "SS", perfPass),
        pending ("tambornSetStateValue.s", "", "SS[]", perfPass),
        pending ("tambornSet", "", "SW", initPass),
        pending ("tambornSet", "", "SSN", initPass),
        pending ("tambornSet", "", "kSS", bothPasses),
        pending ("tambornSet", "", "kSSM", bothPasses),
        pending ("tambornSet", "", "kSSk[]", bothPasses),
        pending ("tambornSet", "", "kSW", bothPasses),
        pending ("tambornSetValue", "", "Si", initPass),
        pending ("tambornSetValue", "", "SkP", perfPass),
        pending ("tambornSetValue", "", "SS", initPass),
        pending ("tambornSetValue", "", "SSk", perfPass),
        pending ("tambornGetValue", "k", "S", bothPasses),
        pending ("tambornGetValue", "k[]", "S[]", bothPasses),
        pending ("tambornGetValue", "i", "S", initPass),
        pending ("tambornGetValue", "kk", "So", bothPasses),
        pending ("tambornGetValue", "k[]k[]", "S[]", bothPasses),
        pending ("tambornGetValue", "S", "S", bothPasses),
        pending ("tambornGetValue", "S[]", "S[]", bothPasses),
        pending ("tambornGetValue", "Sk", "Sj", bothPasses),
        pending ("tambornGetValue", "S[]k[]", "S[]", bothPasses),
        pending ("tambornGet", "k[]", "SS", perfPass),
        pending ("tambornGet", "i[]", "SS", initPass),
        pending ("tambornChanged", "Sk", "S[]", bothPasses),
        pending ("tambornChanged", "kk", "S[]", bothPasses),
        pending ("tambornChanged", "kk", "S[]kM", bothPasses),
        pending ("tambornChanged", "Sk", "S[]kM", bothPasses),
        pending ("tambornGet", "S[]", "SS", bothPasses),
        pending ("tambornGet", "k", "SS", bothPasses),
        pending ("tambornGet", "kk", "SS", bothPasses),
        pending ("tambornGet", "i", "SS", initPass),
        pending ("tambornGet", "S", "SS", bothPasses),
        pending ("tambornGet", "Sk", "S", bothPasses),
        pending ("tambornGet", "S", "S", bothPasses),
        pending ("tambornGet", "kk", "S", bothPasses),
        pending ("tambornGet", "k", "S", bothPasses),
        pending ("tambornCreate", "", "SS", initPass),
        pending ("tambornCopyFile", "", "SW", initPass),
        pending ("tambornFindFiles", "S[]", "SW", initPass),
        pending ("tambornFindFiles", "S[]", "kSW", bothPasses),
        pending ("tambornGetFilename", "S", "S", bothPasses),
        pending ("tambornGetFilePath", "S", "S", bothPasses),
        pending ("tambornGetFileExtension", "S", "S", bothPasses),
        pending ("tambornGetFileNoExtension", "S", "S", bothPasses),
        pending ("tambornGetWidgetChannels", "S[]", "W", initPass),
        pending ("tambornMidiFileReader", "k[]k[]k[]k[]kk", "Sikkkko", bothPasses),
        pending ("tambornMidiFileInfo", "", "S", initPass),
        pending ("tambornMidiListener", "k[]k[]k[]k", "O", bothPasses),
        pending ("tambornMidiSender", "", "", initPass),
        pending ("tambornProfilerStart", "", "SS", bothPasses),
        pending ("tambornProfilerStop", "k", "SS", perfPass),
        pending ("tambornProfilerPrint", "", "Sk", perfPass),
        pending ("tambornWebSend", "", "kSSk", bothPasses),
        pending ("tambornWebSend", "", "SSi", bothPasses),
        pending ("tambornWebSend", "", "SSa", bothPasses),
        pending ("tambornWebSend", "", "kSSa", bothPasses),
        pending ("tambornWebSendArray", "", "kSSk[]", bothPasses),
        pending ("tambornWebSendArray", "", "SSi[]", initPass),
        pending ("tambornWebSendTable", "", "kSSi", bothPasses),
        pending ("tambornWebSendTable", "", "SSi", initPass),
    };

    return table;
}

int registerOpcodes (CSOUND* csound, const std::vector<OpcodeRegistration>& table)
{
    int registered = 0;

    for (const auto& row : table)
    {
        if (! row.isBuilt())
            continue;

        // The engine's result is not acted on: a refused row simply stays unknown to the orchestra.
        if (csoundAppendOpcode (csound, row.name, row.dataSize, 0, row.threadMask,
                                row.outputTypes, row.inputTypes,
                                row.initEntry, row.perfEntry, nullptr) == 0)
            ++registered;
    }

    return registered;
}
