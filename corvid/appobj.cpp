/*
 * Creates, fills and frees suite records and chains them into lists through their own next
 * pointers. A list is no more than its head pointer, so functions that may change the first record
 * take it by reference.
 */
#include "appobj.h"

#include <cstring>

namespace
{
// A byte that continues a UTF-8 sequence rather than starting a character.
bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
} // namespace

appobj *newobj()
{
    auto *record = new appobj;
    std::memset(record, 0, sizeof(appobj));
    return record;
}

void setField(char *field, std::size_t width, const QByteArray &text)
{
    // width must be at least 1: one byte is kept for the terminator.
    std::size_t length = qMin<std::size_t>(std::size_t(text.size()), width - 1);
    if (length < std::size_t(text.size())) {
        // The byte at length is the first one left out; if it continues a character, the cut moves
        // back. With width 6, "abcdé" (6 bytes) starts at length 5, meets the second byte of é and
        // ends at 4, giving "abcd".
        while (length > 0 && continuesCharacter(text.at(qsizetype(length))))
            --length;
    }
    std::memcpy(field, text.constData(), length);
    std::memset(field + length, 0, width - length);
}

void freeobj(appobj *record)
{
    while (record) {
        appobj *next = record->next;
        delete record;
        record = next;
    }
}

namespace AppList
{
void append(appobj *&head, appobj *record)
{
    record->next = nullptr;
    appobj **link = &head;
    while (*link)
        link = &(*link)->next;
    *link = record;
}

appobj *at(appobj *head, int position)
{
    if (position < 0)
        return nullptr;
    for (; head && position > 0; --position)
        head = head->next;
    return head;
}

appobj *unlink(appobj *&head, int position)
{
    if (position < 0)
        return nullptr;
    // link addresses the pointer to change, so the first record needs no special case.
    appobj **link = &head;
    for (; *link && position > 0; --position)
        link = &(*link)->next;
    appobj *record = *link;
    if (record) {
        *link = record->next;
        // Without this, freeobj on the unlinked record would free the rest of the list too.
        record->next = nullptr;
    }
    return record;
}

bool remove(appobj *&head, appobj *record)
{
    for (appobj **link = &head; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

int count(const appobj *head)
{
    int n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}
} // namespace AppList
