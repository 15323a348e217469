#pragma once

/** Reads the _XEMBED_INFO property of an X window on the default display: the number of
    its items (2 for an XEmbed client), or -1 when there is no display or no such window. */
int readXEmbedInfoItems (unsigned long window);
