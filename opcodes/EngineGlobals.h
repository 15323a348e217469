#pragma once

#include <csound.h>

/** The engine global variables shared by the opcodes and the processor. Each is a slot
    of one pointer to an object on the heap, owned by the engine instance's lifetime:
    destroyAll deletes every object with its variable when the instance is replaced. */
namespace EngineGlobals
{
    inline constexpr const char* internalState = "tambornData";
    inline constexpr const char* widgetUpdates = "tambornWidgetData";
    inline constexpr const char* widgetTree = "tambornWidgetsValueTree";
    inline constexpr const char* midiNotes = "tambornMidiNotes";
    inline constexpr const char* globalPreset = "tambornGlobalPreset";

    /** The object the named variable points to, or nullptr when there is none. */
    template <typename Object>
    Object* find (CSOUND* csound, const char* name)
    {
        auto** slot = static_cast<Object**> (csoundQueryGlobalVariable (csound, name));
        return slot != nullptr ? *slot : nullptr;
    }

    /** The object of the named variable, created with a new empty object when missing. */
    template <typename Object>
    Object* getOrCreate (CSOUND* csound, const char* name)
    {
        auto** slot = static_cast<Object**> (csoundQueryGlobalVariable (csound, name));

        if (slot == nullptr)
        {
            if (csoundCreateGlobalVariable (csound, name, sizeof (Object*)) != CSOUND_SUCCESS)
                return nullptr;

            slot = static_cast<Object**> (csoundQueryGlobalVariable (csound, name));

            if (slot == nullptr)
                return nullptr;
        }

        if (*slot == nullptr)
            *slot = new Object();

        return *slot;
    }

    /** Deletes the named variable's object, then the variable. */
    template <typename Object>
    void destroy (CSOUND* csound, const char* name)
    {
        if (auto** slot = static_cast<Object**> (csoundQueryGlobalVariable (csound, name)))
        {
            delete *slot;
            *slot = nullptr;
            csoundDestroyGlobalVariable (csound, name);
        }
    }

    /** Deletes every shared object of the instance together with its variable. */
    void destroyAll (CSOUND* csound);
}
