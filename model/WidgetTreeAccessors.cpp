#include "WidgetTree.h"

// Placeholder: replaced by the accessor implementation.
