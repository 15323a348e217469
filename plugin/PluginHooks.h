#pragma once

/** Gives TambornPluginProcessor its editor and the process-wide look-and-feel. The plug-in
    entry calls it before it makes a processor; test programs call it once in main. */
void installPluginHooks();
