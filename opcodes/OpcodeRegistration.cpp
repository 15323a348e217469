/*
 * Ties each opcode name and type signature to the family struct that serves it, and enters those
 * rows in an engine instance. Each row is built from a struct by makeOpcodeRegistration, which
 * takes the record size and both entry thunks from the type, so a row cannot name the thunks of
 * one family and the size of another. registerOpcodes then passes the rows to the engine in table
 * order. The table holds nothing that belongs to an engine, so one copy serves every instance; the
 * engine handle comes in only at registration.
 */
#include "OpcodeRegistration.h"
#include "MidiFileOpcodes.h"
#include "MidiNoteOpcodes.h"
#include "StateDataOpcodes.h"
#include "WebSendOpcodes.h"
#include "ChannelStateOpcodes.h"
#include "FileSystemOpcodes.h"
#include "ProfilerOpcodes.h"
#include "StringOpcodes.h"
#include "WidgetSettingOpcodes.h"
#include "ChannelReadingOpcodes.h"
#include "WidgetPropertyOpcodes.h"
#include "WidgetCreationOpcodes.h"

namespace
{
    // The masks select which thunks the engine calls. A row carries both thunks whatever its mask,
    // so a family with a perform() can still be registered for init alone, as GetNumber is for its
    // "i" output.
    constexpr int initPass = 1;
    // Without an init pass the family's init() never runs. Its perform() still has a valid engine
    // handle, since the perf thunk stores it in every period.
    constexpr int perfPass = 2;
    // The two pass bits together, 1 + 2 = 3. A family that lacks one of the passes inherits the
    // version from OpcodeDataBlock that just returns OK.
    constexpr int bothPasses = 3;
}

// The type strings must agree with the slot counts of the family's OpcodeDataBlock, because the
// engine writes one reference per argument right after the header. MidiFileReader shows the match:
// "k[]k[]k[]k[]kk" names six outputs and "Sikkkko" seven inputs, for OpcodeDataBlock<6, 7>. With
// more types than slots the references would run over the members that follow, beginning with the
// engine handle. An array type such as "k[]" takes one slot, not one per element.
const std::vector<OpcodeRegistration>& opcodeRegistrationTable()
{
    // Built on the first call and kept until the program ends; C++ makes that first call
    // thread-safe. Rows sharing a name are overloads, and a new row has to be placed with its
    // neighbours in mind: a tambornSet line with a k-rate trigger and two strings fits "kSS" and
    // also the string list of "kSW", and the earlier "kSS" row takes it. A suffix after a dot, as
    // in "tambornGetStateValue.s", sets entries apart inside the engine and is not written in the
    // orchestra.
    static const std::vector<OpcodeRegistration> table {
        makeOpcodeRegistration<WriteStringToFileOpcode> ("strToFile.SSO", "i", "SSO", initPass),
        makeOpcodeRegistration<ReadFileToStringOpcode> ("fileToStr.i", "S", "S", initPass),
        makeOpcodeRegistration<ChannelStateSaveOpcode> ("tambornChannelStateSave.i", "i", "S", initPass),
        makeOpcodeRegistration<ChannelStateSaveOpcode> ("tambornChannelStateSave.k", "k", "S", perfPass),
        makeOpcodeRegistration<ChannelStateRecallOpcode> ("tambornChannelStateRecall.i", "i", "S", initPass),
        makeOpcodeRegistration<ChannelStateRecallOpcode> ("tambornChannelStateRecall.k", "k", "SO", perfPass),
        makeOpcodeRegistration<ChannelStateRecallSkippingOpcode> ("tambornChannelStateRecall.k", "k", "SS[]", perfPass),
        makeOpcodeRegistration<SplitToArrayOpcode> ("strToArray.ii", "S[]", "SS", initPass),
        makeOpcodeRegistration<RemoveSubstringOpcode> ("strRemove.ii", "S", "SSo", initPass),
        makeOpcodeRegistration<StateDataOpcode::WriteStateData> ("tambornWriteStateData.ss", "", "iS", initPass),
        makeOpcodeRegistration<StateDataOpcode::ReadStateData> ("tambornReadStateData.i", "S", "", bothPasses),
        makeOpcodeRegistration<StateDataOpcode::HasStateData> ("tambornHasStateData.k", "k", "", perfPass),
        makeOpcodeRegistration<StateDataOpcode::GetStateNumber> ("tambornGetStateValue.s", "k", "S", perfPass),
        makeOpcodeRegistration<StateDataOpcode::GetStateNumbers> ("tambornGetStateValue.s", "k[]", "S", perfPass),
        makeOpcodeRegistration<StateDataOpcode::GetStateString> ("tambornGetStateValue.s", "S", "S", bothPasses),
        makeOpcodeRegistration<StateDataOpcode::GetStateStrings> ("tambornGetStateValue.s", "S[]", "S", bothPasses),
        makeOpcodeRegistration<StateDataOpcode::SetStateNumber> ("tambornSetStateValue.s", "", "Sk", perfPass),
        makeOpcodeRegistration<StateDataOpcode::SetStateNumbers> ("tambornSetStateValue.s", "", "Sk[]", perfPass),
        makeOpcodeRegistration<StateDataOpcode::SetStateString> ("tambornSetStateValue.s", "", "SS", perfPass),
        makeOpcodeRegistration<StateDataOpcode::SetStateStrings> ("tambornSetStateValue.s", "", "SS[]", perfPass),
        makeOpcodeRegistration<WidgetSetOpcode::SetTexts> ("tambornSet", "", "SW", initPass),
        makeOpcodeRegistration<WidgetSetOpcode::SetNumbers> ("tambornSet", "", "SSN", initPass),
        makeOpcodeRegistration<WidgetSetOpcode::TriggeredSetTexts<3>> ("tambornSet", "", "kSS", bothPasses),
        makeOpcodeRegistration<WidgetSetOpcode::TriggeredSetNumbers> ("tambornSet", "", "kSSM", bothPasses),
        makeOpcodeRegistration<WidgetSetOpcode::TriggeredSetArray> ("tambornSet", "", "kSSk[]", bothPasses),
        makeOpcodeRegistration<WidgetSetOpcode::TriggeredSetTexts<VARGMAX>> ("tambornSet", "", "kSW", bothPasses),
        makeOpcodeRegistration<WidgetSetOpcode::SetValueNumber<false>> ("tambornSetValue", "", "Si", initPass),
        makeOpcodeRegistration<WidgetSetOpcode::SetValueNumber<true>> ("tambornSetValue", "", "SkP", perfPass),
        makeOpcodeRegistration<WidgetSetOpcode::SetValueText<false>> ("tambornSetValue", "", "SS", initPass),
        makeOpcodeRegistration<WidgetSetOpcode::SetValueText<true>> ("tambornSetValue", "", "SSk", perfPass),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumber> ("tambornGetValue", "k", "S", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumbers> ("tambornGetValue", "k[]", "S[]", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumber> ("tambornGetValue", "i", "S", initPass),
        makeOpcodeRegistration<ChannelGetOpcode::GetValueNumberChanged> ("tambornGetValue", "kk", "So", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumbersChanged> ("tambornGetValue", "k[]k[]", "S[]", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetText> ("tambornGetValue", "S", "S", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetTexts> ("tambornGetValue", "S[]", "S[]", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetValueTextChanged> ("tambornGetValue", "Sk", "Sj", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetTextsChanged> ("tambornGetValue", "S[]k[]", "S[]", bothPasses),
        makeOpcodeRegistration<WidgetGetOpcode::GetNumbers> ("tambornGet", "k[]", "SS", perfPass),
        makeOpcodeRegistration<WidgetGetOpcode::GetNumbers> ("tambornGet", "i[]", "SS", initPass),
        makeOpcodeRegistration<ChannelChangedOpcode::WatchChannels<true, 1>> ("tambornChanged", "Sk", "S[]", bothPasses),
        makeOpcodeRegistration<ChannelChangedOpcode::WatchChannels<false, 1>> ("tambornChanged", "kk", "S[]", bothPasses),
        makeOpcodeRegistration<ChannelChangedOpcode::WatchChannels<false, VARGMAX>> ("tambornChanged", "kk", "S[]kM", bothPasses),
        makeOpcodeRegistration<ChannelChangedOpcode::WatchChannels<true, VARGMAX>> ("tambornChanged", "Sk", "S[]kM", bothPasses),
        makeOpcodeRegistration<WidgetGetOpcode::GetTexts> ("tambornGet", "S[]", "SS", bothPasses),
        makeOpcodeRegistration<WidgetGetOpcode::GetNumber> ("tambornGet", "k", "SS", bothPasses),
        makeOpcodeRegistration<WidgetGetOpcode::GetNumberChanged> ("tambornGet", "kk", "SS", bothPasses),
        makeOpcodeRegistration<WidgetGetOpcode::GetNumber> ("tambornGet", "i", "SS", initPass),
        makeOpcodeRegistration<WidgetGetOpcode::GetText> ("tambornGet", "S", "SS", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetTextChanged> ("tambornGet", "Sk", "S", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetText> ("tambornGet", "S", "S", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumberChanged> ("tambornGet", "kk", "S", bothPasses),
        makeOpcodeRegistration<ChannelGetOpcode::GetNumber> ("tambornGet", "k", "S", bothPasses),
        makeOpcodeRegistration<WidgetTreeOpcode::CreateWidget> ("tambornCreate", "", "SS", initPass),
        makeOpcodeRegistration<CopyFileOpcode> ("tambornCopyFile", "", "SW", initPass),
        makeOpcodeRegistration<FindFilesOpcode> ("tambornFindFiles", "S[]", "SW", initPass),
        makeOpcodeRegistration<TriggeredFindFilesOpcode> ("tambornFindFiles", "S[]", "kSW", bothPasses),
        makeOpcodeRegistration<PathPartOpcode<PathPart::name>> ("tambornGetFilename", "S", "S", bothPasses),
        makeOpcodeRegistration<PathPartOpcode<PathPart::path>> ("tambornGetFilePath", "S", "S", bothPasses),
        makeOpcodeRegistration<PathPartOpcode<PathPart::extension>> ("tambornGetFileExtension", "S", "S", bothPasses),
        makeOpcodeRegistration<PathPartOpcode<PathPart::noExtension>> ("tambornGetFileNoExtension", "S", "S", bothPasses),
        makeOpcodeRegistration<WidgetTreeOpcode::ListWidgetChannels> ("tambornGetWidgetChannels", "S[]", "W", initPass),
        makeOpcodeRegistration<MidiOpcode::MidiFileReader> ("tambornMidiFileReader", "k[]k[]k[]k[]kk", "Sikkkko", bothPasses),
        makeOpcodeRegistration<MidiOpcode::MidiFileInfo> ("tambornMidiFileInfo", "", "S", initPass),
        makeOpcodeRegistration<MidiOpcode::MidiListener> ("tambornMidiListener", "k[]k[]k[]k", "O", bothPasses),
        makeOpcodeRegistration<MidiOpcode::MidiSender> ("tambornMidiSender", "", "", initPass),
        makeOpcodeRegistration<ProfilerStartOpcode> ("tambornProfilerStart", "", "SS", bothPasses),
        makeOpcodeRegistration<ProfilerStopOpcode> ("tambornProfilerStop", "k", "SS", perfPass),
        makeOpcodeRegistration<ProfilerPrintOpcode> ("tambornProfilerPrint", "", "Sk", perfPass),
        makeOpcodeRegistration<WebSendOpcode::SendValue> ("tambornWebSend", "", "kSSk", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendValue> ("tambornWebSend", "", "SSi", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendAudio> ("tambornWebSend", "", "SSa", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendAudio> ("tambornWebSend", "", "kSSa", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendArray> ("tambornWebSendArray", "", "kSSk[]", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendArray> ("tambornWebSendArray", "", "SSi[]", initPass),
        makeOpcodeRegistration<WebSendOpcode::SendTable> ("tambornWebSendTable", "", "kSSi", bothPasses),
        makeOpcodeRegistration<WebSendOpcode::SendTable> ("tambornWebSendTable", "", "SSi", initPass),
    };

    // The caller gets a reference to the static table, so it stays valid after the call and
    // nothing is copied.
    return table;
}

// Has to run before an orchestra using these opcodes is compiled, as the engine looks up names and
// types at that point. It works on any table passed in and keeps no record of earlier calls, so
// each new engine instance needs its own call.
int registerOpcodes (CSOUND* csound, const std::vector<OpcodeRegistration>& table)
{
    // Counts only rows the engine accepted. Of three rows where one is not built and one is
    // refused, the result is 1; the number alone does not tell the two cases apart.
    int registered = 0;

    // Rows are appended strictly in table order, since that order decides between overloads that
    // fit the same line.
    for (const auto& row : table)
    {
        // A row without a record size is dropped before the engine sees it, as the engine
        // allocates each instance's record from that size. Rows made by makeOpcodeRegistration
        // always pass this test, because sizeof is never 0.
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
