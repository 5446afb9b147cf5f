// The exported HEXLIST_ and LSTLIST_ functions over the one current list of
// each kind.

#include "toolchain/dorsel/dorsel.h"

#include "hex_list.h"
#include "listing_list.h"
#include "toolchain/common/error_codes.h"

#include "platform/export_guard.h"

#include <memory>
#include <new>

using namespace toolchain;

namespace {

// Both pointers are null until a create or a first insert, and null again after a delete. No lock
// guards them.
std::unique_ptr<dorsel::HexList> g_hexList;
std::unique_ptr<dorsel::ListingList> g_listingList;

template <typename List> int create(std::unique_ptr<List> &list)
{
    // The new list is allocated before reset destroys the old one. If that allocation fails the
    // old list is gone all the same, and the pointer is null.
    list.reset(new (std::nothrow) List);
    if (!list)
        return lastError() = ERR_MEMORY;
    return 0;
}

// Inserting before a create starts a list rather than failing.
template <typename List> List *current(std::unique_ptr<List> &list)
{
    if (!list)
        create(list);
    // Still null when the create failed; the insert functions turn that into ERR_MEMORY.
    return list.get();
}

// Memory is all a list call can run out of.
template <typename Call> int guarded(Call call)
{
    // The handler sets lastError() as well as returning the code, so both ways of asking agree.
    return platform::guardExport(ERR_MEMORY, call,
                                 [](const platform::ExportFailure &) { return lastError() = ERR_MEMORY; });
}

const char *text(const String *s) { return s ? s->CStr() : nullptr; }

}  // namespace

int HEXLIST_Create(void) { return create(g_hexList); }

int HEXLIST_Insert(char *address, char *data)
{
    return guarded([&] {
        dorsel::HexList *list = current(g_hexList);
        return list ? list->insert(address, data) : ERR_MEMORY;
    });
}

int HEXLIST_Insert(String *address, String *data)
{
    // A null data pointer is refused here because CStr() is called on it below. A null address
    // passes on as null, which means the data continue after the last pair.
    if (data == nullptr)
        return ERR_INVALID_DATA;
    return HEXLIST_Insert(address ? address->CStr() : nullptr, data->CStr());
}

int HEXLIST_Save(char *fileName, int recordLength)
{
    return guarded([&] {
        // Saving with no current list writes what an empty list gives, a file holding just the end
        // record.
        dorsel::HexList empty;
        return (g_hexList ? *g_hexList : empty).save(fileName, recordLength);
    });
}

void HEXLIST_Delete(void) { g_hexList.reset(); }

int LSTLIST_Create(void) { return create(g_listingList); }

int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, char *object, char *source, char *heading)
{
    return guarded([&] {
        dorsel::ListingList *list = current(g_listingList);
        return list ? list->insert(firstNumber, secondNumber, address, object, source, heading) : ERR_MEMORY;
    });
}

int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, String *object, String *source, String *heading)
{
    // The casts select the char overload, which takes non-const pointers; ListingList::insert
    // receives them as const and copies the text.
    return LSTLIST_Insert(firstNumber, secondNumber, address, const_cast<char *>(text(object)),
                          const_cast<char *>(text(source)), const_cast<char *>(text(heading)));
}

int LSTLIST_Insert(int *firstNumber, int *secondNumber, int *address, String &object, String &source, String &heading)
{
    // Passing addresses selects the String pointer overload, so the three forms share one path.
    return LSTLIST_Insert(firstNumber, secondNumber, address, &object, &source, &heading);
}

int LSTLIST_InsertMap(int *firstNumber, int *address)
{
    // The cast on the first null picks the char overload; a bare nullptr would fit the String
    // pointer form equally well and not compile.
    return LSTLIST_Insert(firstNumber, nullptr, address, static_cast<char *>(nullptr), nullptr, nullptr);
}

int LSTLIST_Save(char *fileName, int width)
{
    return guarded([&] {
        dorsel::ListingList empty;
        return (g_listingList ? *g_listingList : empty).save(fileName, width);
    });
}

int LSTLIST_SaveMap(char *fileName)
{
    return guarded([&] {
        dorsel::ListingList empty;
        return (g_listingList ? *g_listingList : empty).saveMap(fileName);
    });
}

int LSTLIST_PrintScreen(unsigned long output, int width)
{
    // With no list there is nothing to print and the result is 0; no empty list is made up as in
    // the saves.
    if (output == 0 || !g_listingList)
        return 0;
    auto function = reinterpret_cast<void (*)(const char *)>(output);
    return guarded([&] {
        // The pointer handed to the function is good only during that call, since the piece is a
        // temporary string.
        g_listingList->printScreen([function](const std::string &piece) { function(piece.c_str()); }, width);
        return 0;
    });
}

void LSTLIST_Delete(void) { g_listingList.reset(); }
