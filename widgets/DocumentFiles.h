#pragma once

#include <EditorServices.h>
#include <TambornPluginProcessor.h>

/** A file that the document names: a relative name lies beside the document, whatever the
    host's working folder is; an absolute one stands as it is. */
inline juce::File fileBesideDocument (EditorServices& editor, const juce::String& name)
{
    // Not csdFile: a document that imports files compiles from a run file in a private folder.
    return editor.getProcessor().documentFile.getParentDirectory().getChildFile (name);
}
