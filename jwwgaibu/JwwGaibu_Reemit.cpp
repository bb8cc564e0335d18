#include "jwwgaibu/JwwGaibu.h"
