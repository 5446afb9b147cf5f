#include "default_texts.h"

#include "platform/install_folder.h"

namespace optbox51 {

std::string defaultIncludeFolder() { return platform::installSubfolder(platform::IncludeFolderName) + "/"; }

std::string defaultAsmText(std::string_view includeFolder)
{
    std::string text = "Processor            int     51\n"
                       "GenerateListFile     int      0\n"
                       "GenerateSymbolList   int      0\n"
                       "GenerateDebugInfo    int      0\n"
                       "Code                 hex  0x100\n"
                       "Xdata                hex 0x7000\n"
                       "Data                 hex   0x20\n"
                       "Idata                hex   0x80\n"
                       "Bit                  hex   0x00\n"
                       "Entry                hex      0\n"
                       "AsmIncludeDirectory  str \"";
    text += includeFolder;
    text += "\"\n";
    return text;
}

std::string defaultCText(std::string_view includeFolder)
{
    std::string text = "Processor            int     51\n"
                       "GenerateSrcFile      int      1\n"
                       "CIncludeDirectory    str \"";
    text += includeFolder;
    text += "\"\n";
    return text;
}

}  // namespace optbox51
