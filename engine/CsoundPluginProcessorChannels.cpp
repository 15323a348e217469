/*
 * Brings a freshly compiled engine to its starting state: widget values, engine globals, reserved
 * channels and transport are written, and then one control period is performed.
 * initAllCsoundChannels holds the callback lock throughout and returns early without a compiled
 * engine, which is why the write helpers use csound unchecked. Widget nodes are told apart by type
 * and channelType, and the form's latency is copied into latencySetting on the way. The reserved
 * channels describe folders, time, host and wrapper as they are at that moment.
 */
#include "CsoundPluginProcessor.h"

#include <ArgumentHandlers.h>
#include <WidgetTree.h>

#include <sys/stat.h>

#include <ctime>

namespace
{
    juce::String withDoubledBackslashes (const juce::String& path)
    {
        // C:\Music becomes C:\\Music; a path with forward slashes passes through unchanged.
        return path.replace ("\\", "\\\\");
    }

    juce::String specialFolderPath (juce::File::SpecialLocationType location)
    {
        return withDoubledBackslashes (juce::File::getSpecialLocation (location).getFullPathName());
    }

    double homeFolderIdentifier()
    {
        struct stat info {};
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
        // The inode number identifies the folder within its file system, and a double holds it
        // exactly up to 2 to the power of 53. When stat fails the result is 0.
        return stat (home.toRawUTF8(), &info) == 0 ? static_cast<double> (info.st_ino) : 0.0;
    }

    /** The reserved channel of the host application, or an empty text for an unknown host. */
    juce::String hostApplicationChannel (const juce::PluginHostType& host)
    {
        if (host.isFruityLoops())                                   return ReservedChannels::FLStudio;
        if (host.isAbletonLive())                                   return ReservedChannels::AbletonLive;
        if (host.isLogic())                                         return ReservedChannels::Logic;
        // LMMS is recognised by its name in the host's path, with case respected. The first test
        // that matches decides, so the order of this chain matters if two could apply.
        if (juce::PluginHostType::getHostPath().contains ("LMMS"))  return ReservedChannels::LMMS;
        if (host.isArdour())                                        return ReservedChannels::Ardour;
        if (host.isCubase() || host.isCubaseBridged())              return ReservedChannels::Cubase;
        if (host.isSonar())                                         return ReservedChannels::Sonar;
        if (host.isNuendo())                                        return ReservedChannels::Nuendo;
        if (host.isReaper())                                        return ReservedChannels::Reaper;
        if (host.isRenoise())                                       return ReservedChannels::Renoise;
        if (host.isWavelab())                                       return ReservedChannels::Wavelab;
        if (host.isMainStage())                                     return ReservedChannels::Mainstage;
        if (host.isGarageBand())                                    return ReservedChannels::Garageband;
        if (host.isSamplitude())                                    return ReservedChannels::Samplitude;
        if (host.isStudioOne())                                     return ReservedChannels::StudioOne;
        if (host.isBitwigStudio())                                  return ReservedChannels::Bitwig;
        if (host.isTracktion())                                     return ReservedChannels::Tracktion;
        if (host.isAdobeAudition())                                 return ReservedChannels::AdobeAudition;
        return {};
    }

    bool isPresetList (const juce::String& fileType)
    {
        // A substring is enough, so "*.snaps" counts as a preset list as well. An empty fileType
        // does not.
        return fileType.contains ("preset") || fileType.contains ("snaps");
    }
}

void CsoundPluginProcessor::initAllCsoundChannels (juce::ValueTree widgetTree)
{
    // The single control period below must never meet a block on the audio thread.
    const juce::ScopedLock sl (getCallbackLock());

    juce::Logger::writeToLog ("initAllCsoundChannels (ValueTree tambornData) ...");

    if (csound == nullptr)
    {
        juce::Logger::writeToLog ("csound not initialized");
        return;
    }

    juce::Logger::writeToLog ("csound = 0x" + juce::String::toHexString (reinterpret_cast<juce::pointer_sized_int> (csound.get())));
    juce::Logger::writeToLog ("handle = 0x" + juce::String::toHexString (reinterpret_cast<juce::pointer_sized_int> (csound->GetCsound())));

    if (compileResult != 0)
    {
        juce::Logger::writeToLog ("csound not compiled");
        return;
    }

    // All the writes come before the control period, so that orchestra code running in it finds
    // the starting values and not empty channels.
    writeWidgetChannels (widgetTree);
    createCsoundGlobals (widgetTree);
    writeReservedChannels();
    // No host block is being processed here, so the transport gets the last position seen, or 120
    // bpm in 4/4 before the first one.
    writeTransportChannels (hostPosition);

    // This moves the engine on by one period, whose audio is not copied to any host buffer.
    csound->PerformKsmps();

    // Written after the period, so that no mouse button counts as held when the next host block
    // starts, whatever the period left in these channels.
    csound->SetChannel (ReservedChannels::MOUSE_DOWN_LEFT.toRawUTF8(), 0.0);
    csound->SetChannel (ReservedChannels::MOUSE_DOWN_RIGHT.toRawUTF8(), 0.0);
    csound->SetChannel (ReservedChannels::MOUSE_DOWN_MIDDLE.toRawUTF8(), 0.0);

    juce::Logger::writeToLog ("initAllCsoundChannels (ValueTree tambornData) - done");
    // Later initialisations, such as those after a recompile, must leave the sliders' default
    // values alone; see writeWidgetChannels.
    firstInitPass = false;
    performedSinceChannelInit = false;
}

// Visits the direct children of widgetTree only. A node with a string channelType writes text at
// most and is then finished; the others write numbers. The caller must hold the callback lock and
// have a compiled engine.
void CsoundPluginProcessor::writeWidgetChannels (juce::ValueTree widgetTree)
{
    auto setControl = [this] (const juce::String& channel, float value)
    {
        csound->SetChannel (channel.toRawUTF8(), static_cast<double> (value));
    };

    auto setString = [this] (const juce::String& channel, const juce::String& text)
    {
        // The wrapper's parameter is a non-const char pointer, hence the cast.
        csound->SetStringChannel (channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
    };

    for (auto node : widgetTree)
    {
        const auto type = WidgetTree::getString (node, PropertyIds::type);
        const auto channel = WidgetTree::getString (node, PropertyIds::channel);

        if (type == WidgetTypes::form)
        {
            // The running engine's ksmps is already fixed at this point, so a changed latency can
            // affect only the next compile and what reportLatency tells the host. The form is not
            // finished here: it goes on through the branches below like other nodes.
            latencySetting = WidgetTree::truncateToInt (WidgetTree::getNumber (node, PropertyIds::latency));
            setControl (ReservedChannels::SCREEN_WIDTH, WidgetTree::getNumber (node, PropertyIds::width));
            setControl (ReservedChannels::SCREEN_HEIGHT, WidgetTree::getNumber (node, PropertyIds::height));
        }

        if (WidgetTree::getString (node, PropertyIds::channelType) == "string")
        {
            if (type == WidgetTypes::filebutton)
            {
                const auto mode = WidgetTree::getString (node, PropertyIds::mode);

                // Any other mode leaves the channel unwritten.
                if (mode == "file" || mode == "save" || mode == "directory")
                    setString (channel, WidgetTree::getString (node, PropertyIds::file));
            }
            else if (type == WidgetTypes::combobox || type == WidgetTypes::listbox)
            {
                const auto fileType = WidgetTree::getString (node, PropertyIds::fileType);
                const auto currentDir = WidgetTree::getString (node, PropertyIds::currentDir);
                const auto valueText = WidgetTree::getString (node, PropertyIds::value);

                if (isPresetList (fileType))
                {
                    // A preset's name goes out as it stands, without a search for a file of that
                    // name.
                    setString (channel, valueText);
                }
                else if (currentDir.isNotEmpty())
                {
                    // A file list: the channel gets what a choice in the widget sends, the combo
                    // box the file's name without extension, the list box its full path.
                    const auto folder = juce::File (csdDirectory).getChildFile (currentDir);
                    // An absolute currentDir replaces csdDirectory instead of being appended to
                    // it. Subfolders are not searched, and an empty fileType accepts every file.
                    auto files = folder.findChildFiles (juce::File::findFiles, false, fileType.isEmpty() ? "*" : fileType);
                    // Sorting makes the choice repeatable when two files share a name: for the
                    // value "kick", kick.aif is found ahead of kick.wav.
                    files.sort();

                    for (const auto& file : files)
                    {
                        // The value may be stored with or without the extension. If no file
                        // matches, nothing is sent.
                        if (file.getFileNameWithoutExtension() == valueText || file.getFileName() == valueText)
                        {
                            setString (channel, type == WidgetTypes::combobox ? file.getFileNameWithoutExtension()
                                                                              : file.getFullPathName());
                            break;
                        }
                    }
                }
                else
                {
                    // The starting item reaches the orchestra before its first control period.
                    const auto items = WidgetTree::getProperty (node, PropertyIds::text);

                    // A value that is not among the items falls back to the first one: with items
                    // A and B and the value C the channel gets A. An empty list, or a text
                    // property that is not an array, writes nothing.
                    if (const auto* array = items.getArray(); array != nullptr && ! array->isEmpty())
                        setString (channel, array->contains (juce::var (valueText)) ? valueText : array->getFirst().toString());
                }
            }
            else if (type == WidgetTypes::texteditor)
            {
                setString (channel, WidgetTree::getString (node, PropertyIds::text));
            }

            // Ends the node here even when nothing was written, so a string channel is not given a
            // number by the branches below.
            continue;
        }

        if (type == WidgetTypes::xypad)
        {
            // The pad has a channel for each axis and does not write its plain channel property.
            setControl (WidgetTree::getString (node, PropertyIds::xChannel), WidgetTree::getNumber (node, PropertyIds::valueX));
            setControl (WidgetTree::getString (node, PropertyIds::yChannel), WidgetTree::getNumber (node, PropertyIds::valueY));
        }
        else if (type == WidgetTypes::hrange || type == WidgetTypes::vrange)
        {
            const auto channels = WidgetTree::getProperty (node, PropertyIds::channel);

            // The slider needs exactly two channel names, the first for the minimum and the second
            // for the maximum. With any other number neither value is written.
            if (const auto* names = channels.getArray(); names != nullptr && names->size() == 2)
            {
                setControl (names->getReference (0).toString(), WidgetTree::getNumber (node, PropertyIds::minValue));
                setControl (names->getReference (1).toString(), WidgetTree::getNumber (node, PropertyIds::maxValue));
            }
        }
        else if (type != WidgetTypes::cvoutput && type != WidgetTypes::cvinput)
        {
            // Every type without a branch of its own arrives here, apart from the two cv types,
            // which get no starting value.
            const auto value = WidgetTree::getNumber (node, PropertyIds::value);
            setControl (channel, value);

            // The starting value becomes the slider's default on the first pass only. On a later
            // pass the tree may hold a value the user has moved to, and that would overwrite the
            // default.
            if (firstInitPass && (type == WidgetTypes::rslider || type == WidgetTypes::vslider || type == WidgetTypes::hslider))
                WidgetTree::setNumber (node, PropertyIds::defaultValue, value);
        }
    }
}

void CsoundPluginProcessor::writeReservedChannels()
{
    auto setControl = [this] (const juce::String& channel, double value)
    {
        csound->SetChannel (channel.toRawUTF8(), value);
    };

    auto setString = [this] (const juce::String& channel, const juce::String& text)
    {
        csound->SetStringChannel (channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
    };

    setString (ReservedChannels::CSD_PATH, withDoubledBackslashes (csdDirectory));
    setString (ReservedChannels::USER_HOME_DIRECTORY, specialFolderPath (juce::File::userHomeDirectory));
    setString (ReservedChannels::USER_DESKTOP_DIRECTORY, specialFolderPath (juce::File::userDesktopDirectory));
    setString (ReservedChannels::USER_MUSIC_DIRECTORY, specialFolderPath (juce::File::userMusicDirectory));
    setString (ReservedChannels::USER_APPLICATION_DATA_DIRECTORY, specialFolderPath (juce::File::userApplicationDataDirectory));
    setString (ReservedChannels::USER_DOCUMENTS_DIRECTORY, specialFolderPath (juce::File::userDocumentsDirectory));
    setString (ReservedChannels::COMMON_DOCUMENTS_DIRECTORY, specialFolderPath (juce::File::commonDocumentsDirectory));
    // An empty text, so a new engine does not start with a dropped file.
    setString (ReservedChannels::LAST_FILE_DROPPED, {});
    setControl (ReservedChannels::PRESET_STATE, -1.0);
    setControl (ReservedChannels::IS_BYPASSED, 0.0);
    // The engine's period until the host has said what blocks it sends.
    setControl (ReservedChannels::HOST_BUFFER_SIZE, hostBlockSize > 0 ? hostBlockSize : ksmps);
    setControl (ReservedChannels::HOME_FOLDER_UID, homeFolderIdentifier());

    // One reading of the clock serves both channels, so they agree. They are a snapshot: nothing
    // here advances them until the next initialisation.
    const auto now = std::time (nullptr);
    setControl (ReservedChannels::SECONDS_SINCE_EPOCH, static_cast<double> (now));

    // ctime_r fills this local buffer, which has to hold at least 26 bytes, whereas ctime would
    // use a static one shared with the whole host process. If it fails, the channel gets just the
    // newline.
    char dateText[64] = {};
    setString (ReservedChannels::CURRENT_DATE_TIME, juce::String (ctime_r (&now, dateText) != nullptr ? dateText : "") + "\n");

    for (const auto& flag : ReservedChannels::platformFlagChannels())
        setControl (flag, 1.0);

    const juce::PluginHostType host;
    const auto hostChannel = hostApplicationChannel (host);

    // This only ever switches the flag on, so under other hosts it keeps the value it had.
    if (hostChannel == ReservedChannels::LMMS)
        midiWholeBlock = true;

    // At most one host channel is set to 1; for an unknown host none is written.
    if (hostChannel.isNotEmpty())
        setControl (hostChannel, 1.0);

    // This is 1 in the standalone wrapper too, so an orchestra tells the two apart by
    // IS_A_STANDALONE.
    setControl (ReservedChannels::IS_A_PLUGIN, 1.0);
    setControl (ReservedChannels::IS_A_STANDALONE, wrapperType == wrapperType_Standalone ? 1.0 : 0.0);
}
