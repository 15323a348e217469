#include "EngineGlobals.h"

#include "InternalStateData.h"
#include "MidiNoteList.h"
#include "WidgetUpdate.h"

namespace EngineGlobals
{
    // A family that adds a global of its own deletes it here, so that no recompile leaks it.
    void destroyAll (CSOUND* csound)
    {
        if (csound == nullptr)
            return;

        destroy<InternalStateData> (csound, internalState);
        destroy<WidgetUpdateQueue> (csound, widgetUpdates);
        destroy<juce::ValueTree> (csound, widgetTree);
        destroy<MidiNoteList> (csound, midiNotes);

        // Nothing creates an object behind this one; only its variable goes.
        if (csoundQueryGlobalVariable (csound, globalPreset) != nullptr)
            csoundDestroyGlobalVariable (csound, globalPreset);
    }
}
