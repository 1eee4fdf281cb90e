#pragma once

#include <QByteArray>

#include <cstddef>

// One MIDlet suite of the catalogue, as read from its index line. Every text field is a
// zero-terminated byte string, cut to its width (at a whole UTF-8 character) when longer.
struct appobj {
    char id[6];        // MIDlet number, 5 characters
    char dir[256];     // the suite's folder
    char name[64];     // display name, UTF-8
    char jarPath[320]; // the JAR file's full path; empty when the suite cannot be exported
    char author[64];   // UTF-8
    char version[64];  // UTF-8
    appobj *next;      // next record of the same list, null at the end
};

// A zero-filled record.
appobj *newobj();
// Copies text into a field of width bytes, cut at a whole UTF-8 character so that the field
// holds at most width - 1 bytes and its terminator.
void setField(char *field, std::size_t width, const QByteArray &text);
template <std::size_t width> void setField(char (&field)[width], const QByteArray &text)
{
    setField(field, width, text);
}
// Frees a record and every record after it.
void freeobj(appobj *record);

// A singly linked list of records, kept in the order they were appended.
namespace AppList
{
void append(appobj *&head, appobj *record);
// The record at a 0-based position, null when there is none.
appobj *at(appobj *head, int position);
// Unlinks the record at a 0-based position and returns it (not freed); -1, a position past
// the end or an empty list changes nothing and gives null.
appobj *unlink(appobj *&head, int position);
// Unlinks this record; false when it is not in the list.
bool remove(appobj *&head, appobj *record);
int count(const appobj *head);
} // namespace AppList
