#pragma once

#include "FixedPictureWidget.h"

/** The "screw" widget: the picture of a screw head. */
class TambornScrew : public FixedPictureWidget
{
public:
    TambornScrew (juce::ValueTree widgetNode, EditorServices& editor);

    /** A light grey round head with a dark rim and a dark cross slot. */
    static const char* const picture;
};
