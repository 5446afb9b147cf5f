#include <here.inc>
