#pragma once

// Everything the program calls of the form runtime.

#include "platform/runtime/application.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/properties.h"
#include "platform/runtime/shell.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windows.h"
