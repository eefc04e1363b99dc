#include "workThread.h"

std::atomic_bool IsConverting{false};
int OutputWidth = 320;
int OutputHeight = 240;
