#include "WebSendOpcodes.h"

#include "EngineGlobals.h"
#include "EngineValues.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <locale>
#include <sstream>

namespace WebSendOpcode
{
namespace
{
    const juce::Identifier nameMember ("name");
    const juce::Identifier dataMember ("data");
    const juce::Identifier jsonDataProperty ("jsonData");

    constexpr const char* consoleLinkName = "tambornWebSendConsole";

    /** Lets a posted call print on the console of the engine that posted it, as long as that
        engine exists: the engine's reset, run when it is destroyed, cuts the link. */
    struct ConsoleLink : public juce::ReferenceCountedObject
    {
        using Ptr = juce::ReferenceCountedObjectPtr<ConsoleLink>;

        void print (const juce::String& text)
        {
            const juce::ScopedLock sl (lock);

            if (csound != nullptr)
                csound->Message (csound, "%s\n", csound->LocalizeString (text.toRawUTF8()));
        }

        static int engineReset (CSOUND*, void* data)
        {
            auto* link = static_cast<ConsoleLink*> (data);

            {
                const juce::ScopedLock sl (link->lock);
                link->csound = nullptr;
            }

            link->decReferenceCount();
            return 0;
        }

        juce::CriticalSection lock;
        CSOUND* csound = nullptr;
    };

    ConsoleLink::Ptr getConsoleLink (CSOUND* csound)
    {
        if (auto* existing = EngineGlobals::find<ConsoleLink> (csound, consoleLinkName))
            return existing;

        if (csoundQueryGlobalVariable (csound, consoleLinkName) == nullptr
            && csoundCreateGlobalVariable (csound, consoleLinkName, sizeof (ConsoleLink*)) != CSOUND_SUCCESS)
            return nullptr;

        auto** slot = static_cast<ConsoleLink**> (csoundQueryGlobalVariable (csound, consoleLinkName));

        if (slot == nullptr)
            return nullptr;

        // The variable holds one reference, given back by the engine's reset.
        auto* link = new ConsoleLink();
        link->csound = csound;
        link->incReferenceCount();
        *slot = link;
        csound->RegisterResetCallback (csound, link, &ConsoleLink::engineReset);
        return link;
    }

    /** A copy of the handle to the widget tree shared through the engine (an empty tree when
        the engine has none yet); copying shares the tree without reading it. */
    juce::ValueTree widgetTreeHandle (CSOUND* csound)
    {
        if (auto* handle = EngineGlobals::getOrCreate<juce::ValueTree> (csound, EngineGlobals::widgetTree))
            return *handle;

        return {};
    }

    /** Sets the message on the channel's widget on the message thread; a report link, given on
        the init pass, prints there when no widget has the channel. */
    void postJsonData (juce::ValueTree widgetTree, juce::String channel, juce::var message, ConsoleLink::Ptr report)
    {
        juce::MessageManager::callAsync ([widgetTree, channel, message, report]
        {
            auto widget = findWidgetForChannel (widgetTree, channel);

            if (! widget.isValid())
            {
                if (report != nullptr)
                    report->print ("Could not find widget with channel name:" + channel);

                return;
            }

            if (! message.isVoid())
                widget.setProperty (jsonDataProperty, message, nullptr);
        });
    }

    /** The common pass: reads the arguments, and posts the message that makeData builds from
        the data source's argument index while the trigger is not 0. */
    template <typename Block, typename MakeData>
    int send (Block& block, bool initPass, MakeData&& makeData)
    {
        const auto hasTrigger = block.inputArgumentCount() == 4;
        const size_t first = hasTrigger ? 1 : 0;
        block.trigger = hasTrigger ? static_cast<int> (*block.inputNumber (0)) : 1;

        if (block.trigger == 0 && ! initPass)
            return OK;

        juce::var message;

        if (block.trigger != 0)
        {
            auto* object = new juce::DynamicObject();
            object->setProperty (nameMember, juce::String::fromUTF8 (block.inputText (first + 1)));
            object->setProperty (dataMember, makeData (first + 2));
            message = juce::var (object);
        }

        postJsonData (widgetTreeHandle (block.csound), juce::String::fromUTF8 (block.inputText (first)),
                      message, initPass ? getConsoleLink (block.csound) : nullptr);
        return OK;
    }
}

juce::String formatValueList (const MYFLT* values, int count)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << '[';

    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            stream << ", ";

        if (std::isfinite (values[i]))
            stream << static_cast<double> (values[i]);
        else
            stream << "null";
    }

    stream << ']';
    return stream.str();
}

juce::ValueTree findWidgetForChannel (const juce::ValueTree& widgetTree, const juce::String& channel)
{
    if (! widgetTree.isValid() || channel.isEmpty())
        return {};

    return widgetTree.getChildWithName (juce::Identifier (channel));
}

int SendValue::sendValue (bool initPass)
{
    return send (*this, initPass, [this] (size_t source) { return juce::var (static_cast<double> (*inputNumber (source))); });
}

int SendAudio::sendAudio (bool initPass)
{
    return send (*this, initPass, [this] (size_t source)
    {
        const auto* instance = header.insdshead;
        const auto start = instance->ksmps_offset;
        const auto end = instance->ksmps - instance->ksmps_no_end;
        const auto count = end > start ? static_cast<int> (end - start) : 0;
        return juce::var (formatValueList (inputNumber (source) + start, count));
    });
}

int SendArray::sendArray (bool initPass)
{
    return send (*this, initPass, [this] (size_t source)
    {
        const auto* array = inputArray (source);
        return juce::var (formatValueList (array->data, EngineValues::arrayLength (array)));
    });
}

int SendTable::sendTable (bool initPass)
{
    return send (*this, initPass, [this] (size_t source)
    {
        MYFLT* values = nullptr;
        const auto length = csoundGetTable (csound, &values, static_cast<int> (*inputNumber (source)));
        return juce::var (formatValueList (values, length > 0 && values != nullptr ? length : 0));
    });
}
}
