#include "myfunc/MyFunc.h"
