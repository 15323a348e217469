#pragma once

#include "FlatButtonLookAndFeel.h"
#include "TambornLookAndFeel2.h"

/** The look-and-feels that widgets draw with, one of each style for the whole process. Each
    costs a full colour table to build, so widgets share them and keep what differs between
    them on their components: named values, colour ids and their font (see LookFont). Nothing
    may change these objects' own colours or fonts. */
struct WidgetLookAndFeels
{
    TambornLookAndFeel2 classic;
    FlatButtonLookAndFeel flat;
};

/** Holds the widgets' look-and-feels; made on the first hold, deleted with the last. */
using SharedWidgetLookAndFeels = juce::SharedResourcePointer<WidgetLookAndFeels>;
