#pragma once
// Result codes shared by the preprocessor and the hex and listing writer.

namespace toolchain {

enum ErrorCode : int {
    ERR_MEMORY = -2001,
    ERR_FILE_NOT_FOUND = -2002,
    ERR_PARAM_COUNT = -2003,
    ERR_DUPLICATE_PARAM = -2004,
    ERR_CYCLIC_MACRO = -2005,
    ERR_FATAL_PARSER = -2006,
    ERR_MACRO_REDEFINED = -2007,
    ERR_INCLUDE_DEPTH = -2008,
    ERR_IF_DEPTH = -2009,
    ERR_FUNC_DEPTH = -2010,
    ERR_LINE_TOO_LONG = -2011,
    ERR_RANGE_TABLE_FULL = -2012,
    ERR_RANGE_OVERLAP = -2013,
    ERR_INVALID_ADDRESS = -2014,
    ERR_INVALID_DATA = -2015,
    ERR_CREATE_FILE = -2016,
};

// The texts of -2001 to -2010; any other code writes "Code=<code>" and a
// line break to the error stream and gives "Undefined Error.".
const char *ErrorCodeText(int code);

}  // namespace toolchain
