#pragma once

#include "FixedPictureWidget.h"

/** The "cvinput" and "cvoutput" widget: the picture of a round socket. */
class TambornPort : public FixedPictureWidget
{
public:
    TambornPort (juce::ValueTree widgetNode, EditorServices& editor);

    /** A dark disc with a grey rim around a dark ring with a light grey rim and a black centre. */
    static const char* const picture;
};
