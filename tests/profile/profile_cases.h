#pragma once
// The system's profile calls on a table of files, as the system answered them under Wine:
// each case is a file, calls on it and what each call answered. Written by
// tools/profile-probe/profile-probe tables; do not edit by hand.

#include <string>
#include <vector>

namespace profile_cases {

using namespace std::string_literals;

inline const std::string kMissing = "(missing)";

struct Call {
  bool write;  // a write of `text`, else a read with `text` as the fallback
  std::string section;
  std::string entry;
  std::string text;
  std::string answer;  // a read's value; a write's "1" (done) or "0"
};

struct Case {
  const char* name;
  std::string file;
  std::vector<Call> calls;
  const char* markAfter;  // the byte-order mark the file holds after the calls
};

// clang-format off
inline const std::vector<Case> kCases = {
  {"utf-16le: entries read, ASCII letters match whatever their case",
   // UTF-16LE: top=0\r\n[S]\r\nk=v\r\n[Ärger]\r\nÖl=1\r\n
   "\377\376t\000o\000p\000=\0000\000\r\000\n\000[\000S\000]\000\r\000\n\000k\000=\000v\000\r\000\n\000[\000\304\000r\000g\000e\000r\000]\000\r\000\n\000\326\000l\000=\0001\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "s"s, "K"s, "(missing)"s, "v"s},
    {false, ""s, "top"s, "(missing)"s, "0"s},
    {false, "\303\204rger"s, "\303\226l"s, "(missing)"s, "1"s},
    {false, "\303\244rger"s, "\303\266l"s, "(missing)"s, "(missing)"s},
   }, "UTF-16LE"},
  {"utf-16le: written entries read back and the file stays utf-16le",
   // UTF-16LE: [S]\r\nk=v\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\000v\000\r\000\n\000"s,
   {
    {true, "S"s, "k"s, "new"s, "1"s},
    {true, "T"s, "\303\274"s, "\303\237 \342\202\254"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "new"s},
    {false, "T"s, "\303\274"s, "(missing)"s, "\303\237 \342\202\254"s},
   }, "UTF-16LE"},
  {"utf-16le: a write to section \"\" goes before the first header",
   // UTF-16LE: [S]\r\nk=1\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\0001\000\r\000\n\000"s,
   {
    {true, ""s, "n"s, "1"s, "1"s},
    {false, ""s, "n"s, "(missing)"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "1"s},
   }, "UTF-16LE"},
  {"utf-16le: a NUL unit ends the value",
   // UTF-16LE: [S]\r\nk=a\0b\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\000a\000\000\000b\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "a"s},
   }, "UTF-16LE"},
  {"utf-16le: lone CR and LF lines",
   // UTF-16LE: [S]\rk=v\n\nj=1\r\n
   "\377\376[\000S\000]\000\r\000k\000=\000v\000\n\000\n\000j\000=\0001\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "S"s, "j"s, "(missing)"s, "1"s},
   }, "UTF-16LE"},
  {"utf-16le: an odd last byte is left out",
   // UTF-16LE: [S]\r\nk=v\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\000v\000\r\000\n\000A"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
   }, "UTF-16LE"},
  {"utf-16le: a character outside the basic plane",
   // UTF-16LE: [S]\r\nk=😀\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\000=\330\000\336\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "\360\237\230\200"s},
    {true, "S"s, "j"s, "\360\237\230\201"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "\360\237\230\201"s},
   }, "UTF-16LE"},
  {"utf-16be: read and written",
   // UTF-16BE: [S]\r\nk=v\r\n
   "\376\377\000[\000S\000]\000\r\000\n\000k\000=\000v\000\r\000\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {true, "S"s, "j"s, "w"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "w"s},
   }, "UTF-16BE"},
  {"utf-16 without a mark holds no entries",
   "[\000S\000]\000\r\000\n\000k\000=\000v\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"utf-8 mark: a write keeps it",
   "\357\273\277[S]\r\nk=v\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {true, "S"s, "j"s, "w"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "w"s},
   }, "UTF-8"},
  {"section \"\": the lines before the first header",
   "top=1\r\n[S]\r\nk=v\r\n"s,
   {
    {false, ""s, "top"s, "(missing)"s, "1"s},
    {false, "  "s, "top"s, "(missing)"s, "1"s},
    {false, "S"s, "top"s, "(missing)"s, "(missing)"s},
    {false, ""s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"section \"\": a write goes after its last entry",
   "top=1\r\n\r\n[S]\r\nk=v\r\n"s,
   {
    {true, ""s, "new"s, "2"s, "1"s},
    {false, ""s, "new"s, "(missing)"s, "2"s},
    {false, ""s, "top"s, "(missing)"s, "1"s},
    {true, ""s, "top"s, "3"s, "1"s},
    {false, ""s, "top"s, "(missing)"s, "3"s},
   }, ""},
  {"section \"\": a write goes before the first header when it has no entries",
   "; note\r\n[S]\r\nk=v\r\n"s,
   {
    {true, ""s, "new"s, "2"s, "1"s},
    {false, ""s, "new"s, "(missing)"s, "2"s},
    {false, "S"s, "k"s, "(missing)"s, "v"s},
   }, ""},
  {"section \"\": a write to an empty file",
   ""s,
   {
    {true, ""s, "a"s, "1"s, "1"s},
    {false, ""s, "a"s, "(missing)"s, "1"s},
   }, ""},
  {"section \"\": a write after a utf-8 mark",
   "\357\273\277[S]\r\nk=1\r\n"s,
   {
    {true, ""s, "n"s, "1"s, "1"s},
    {false, ""s, "n"s, "(missing)"s, "1"s},
   }, "UTF-8"},
  {"section \"\": a blank section name names it",
   "a=1\r\n[S]\r\nk=1\r\n"s,
   {
    {false, " "s, "a"s, "(missing)"s, "1"s},
    {true, " \t"s, "b"s, "2"s, "1"s},
    {false, ""s, "b"s, "(missing)"s, "2"s},
   }, ""},
  {"section \"\": a [] header is a later duplicate",
   "[]\r\nk=5\r\n[S]\r\n[]\r\nj=6\r\n"s,
   {
    {false, ""s, "k"s, "(missing)"s, "(missing)"s},
    {false, ""s, "j"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"header: the name runs to the last ]",
   "[ a ] b ]\r\nk=1\r\n[S]]\r\nk=2\r\n"s,
   {
    {false, "a ] b"s, "k"s, "(missing)"s, "1"s},
    {false, "a"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "S]"s, "k"s, "(missing)"s, "2"s},
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"header: text after the last ] is ignored",
   "[Other]garbage\r\nk=1\r\n"s,
   {
    {false, "Other"s, "k"s, "(missing)"s, "1"s},
   }, ""},
  {"header: without ] a line is no header",
   "[S]\r\n[open\r\nk=1\r\n  [ spaced\r\nj=2\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "2"s},
    {false, "open"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "[open"s, "k"s, "(missing)"s, "(missing)"s},
    {false, ""s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"header: without ] a line with = is an entry",
   "[S]\r\n[open=x\r\n"s,
   {
    {false, "S"s, "[open"s, "(missing)"s, "x"s},
    {false, "open"s, "x"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"header: blanks before [ and around the name",
   "\t [ \tT\t ]\r\na=1\r\n"s,
   {
    {false, "T"s, "a"s, "(missing)"s, "1"s},
   }, ""},
  {"fallback: trailing spaces and one pair of outer quotes go",
   ""s,
   {
    {false, "S"s, "k"s, "  def  "s, "  def"s},
    {false, "S"s, "k"s, "\"def\""s, "def"s},
    {false, "S"s, "k"s, "'def'"s, "def"s},
    {false, "S"s, "k"s, "  \"def\"  "s, "  \"def\""s},
    {false, "S"s, "k"s, "\"a\" "s, "a"s},
    {false, "S"s, "k"s, "'a'b'"s, "a'b"s},
    {false, "S"s, "k"s, "\"a\"\""s, "a\""s},
    {false, "S"s, "k"s, "\"\""s, ""s},
    {false, "S"s, "k"s, "''"s, ""s},
    {false, "S"s, "k"s, "' '"s, " "s},
    {false, "S"s, "k"s, "\"def'"s, "\"def'"s},
    {false, "S"s, "k"s, "\""s, "\""s},
    {false, "S"s, "k"s, "def\t"s, "def\t"s},
    {false, "S"s, "k"s, "def\t "s, "def\t"s},
    {false, "S"s, "k"s, "\"a\"\t"s, "\"a\"\t"s},
    {false, "S"s, "k"s, "x\013"s, "x\013"s},
    {false, "S"s, "k"s, "'x' "s, "x"s},
    {false, "S"s, "k"s, ""s, ""s},
   }, ""},
  {"fallback: not used when the entry exists",
   "[S]\r\nk=\r\n"s,
   {
    {false, "S"s, "k"s, " \"x\" "s, ""s},
   }, ""},
  {"blanks: tabs, vertical tabs and form feeds are trimmed from names and values",
   "[S]\r\nk=\tv\t\r\n\tt\t=1\r\nv=\013x\013\r\nf=\014x\014\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "S"s, "t"s, "(missing)"s, "1"s},
    {false, "S"s, "v"s, "(missing)"s, "x"s},
    {false, "S"s, "f"s, "(missing)"s, "x"s},
    {false, "S"s, "\tt "s, "(missing)"s, "1"s},
   }, ""},
  {"comments: a ; line is an entry only its full name reaches",
   ";[S]\r\nk=1\r\n[S]\r\n;k=2\r\n  ;also=3\r\n"s,
   {
    {false, ""s, "k"s, "(missing)"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "S"s, ";k"s, "(missing)"s, "2"s},
    {false, "S"s, ";also"s, "(missing)"s, "3"s},
    {false, ""s, ";[S]"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"nul: ends a value",
   "[S]\r\nk=a\000b\r\nz=\000v\r\nw= a\000 \r\nt=1\000\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "a"s},
    {false, "S"s, "z"s, "(missing)"s, ""s},
    {false, "S"s, "w"s, "(missing)"s, "a"s},
    {false, "S"s, "t"s, "(missing)"s, "1"s},
   }, ""},
  {"nul: quotes are taken off before the cut",
   "[S]\r\nq=\"a\000\"\r\nr= \"a\" \000x\r\n"s,
   {
    {false, "S"s, "q"s, "(missing)"s, "\"a"s},
    {false, "S"s, "r"s, "(missing)"s, "\"a\" "s},
   }, ""},
  {"nul: ends an entry name, after it is trimmed",
   "[S]\r\nk\000x=v\r\n k \000y=w\r\n\000z=1\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "S"s, "k\000x"s, "(missing)"s, "v"s},
    {false, "S"s, ""s, "(missing)"s, "1"s},
    {false, "S"s, "\000q"s, "(missing)"s, "1"s},
   }, ""},
  {"nul: ends a section name, after it is trimmed",
   "[a\000b]\r\nk=1\r\n[ c \000d]\r\nk=2\r\n"s,
   {
    {false, "a"s, "k"s, "(missing)"s, "1"s},
    {false, "c"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "c "s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"nul: a header needs its ] on the line, even after a NUL",
   "[S\000]\r\nk=1\r\n[T\000\r\nj=2\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "2"s},
    {false, "T"s, "j"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"nul: a line that starts with NUL is no header",
   "\000[S]\r\nk=1\r\n"s,
   {
    {false, ""s, "k"s, "(missing)"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"nul: a write keeps the other lines",
   "[S]\r\nk=a\000b\r\nj=1\r\n"s,
   {
    {true, "S"s, "j"s, "2"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "a"s},
    {false, "S"s, "j"s, "(missing)"s, "2"s},
   }, ""},
  {"^Z: trimmed from names and values, not from the fallback",
   "[S]\r\nk=v\032\r\n\032j\032=\0321\r\n\032[T]\032\r\nk=2\r\n[\032U\032]\r\nk=3\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "S"s, "j"s, "(missing)"s, "1"s},
    {false, "S"s, "\032j"s, "(missing)"s, "1"s},
    {false, "T"s, "k"s, "(missing)"s, "2"s},
    {false, "\032T\032"s, "k"s, "(missing)"s, "2"s},
    {false, "U"s, "k"s, "(missing)"s, "3"s},
    {false, "S"s, "none"s, "d\032"s, "d\032"s},
   }, ""},
  {"^Z: a line that starts with ^Z[ and holds ] is a header",
   "[S]\r\nk=1\r\n\032[evil]=x\r\nm=2\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "1"s},
    {false, "S"s, "m"s, "(missing)"s, "(missing)"s},
    {false, "S"s, "\032[evil]"s, "(missing)"s, "(missing)"s},
    {false, "evil"s, "m"s, "(missing)"s, "2"s},
   }, ""},
  {"^Z: in a utf-16 file",
   // UTF-16LE: [S]\r\nk=v\r\n[T]\r\nj=1\r\nk=1\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000=\000v\000\032\000\r\000\n\000\032\000[\000T\000]\000\r\000\n\000j\000=\0001\000\r\000\n\000\032\000k\000=\0001\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "v"s},
    {false, "T"s, "j"s, "(missing)"s, "1"s},
    {false, "T"s, "k"s, "(missing)"s, "1"s},
   }, "UTF-16LE"},
  {"^Z: written names are trimmed of it",
   "[S]\r\n"s,
   {
    {true, "S"s, "\032j\032"s, "1"s, "1"s},
    {true, "\032T\032"s, "a"s, "2"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, "1"s},
    {false, "T"s, "a"s, "(missing)"s, "2"s},
   }, ""},
  {"bare name: reads as missing, and hides a later entry of its name",
   "[S]\r\nk\r\nk=v\r\n  j \t\032\r\nj=1\r\n;c\r\n;c=2\r\n[o\r\n[o=3\r\n\000x\r\n=4\r\nn \000y\r\nn=5\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "S"s, "k"s, " \"d\" "s, " \"d\""s},
    {false, "S"s, "j"s, "(missing)"s, "(missing)"s},
    {false, "S"s, ";c"s, "(missing)"s, "(missing)"s},
    {false, "S"s, "[o"s, "(missing)"s, "(missing)"s},
    {false, "S"s, ""s, "(missing)"s, "(missing)"s},
    {false, "S"s, "n"s, "(missing)"s, "5"s},
   }, ""},
  {"bare name: before the first header",
   "junk\r\njunk=1\r\n[S]\r\n"s,
   {
    {false, ""s, "junk"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"bare name: after an entry of its name",
   "[S]\r\nk=1\r\nk\r\n"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "1"s},
   }, ""},
  {"bare name: a blank line is none",
   "[S]\r\n \t\032\r\n=1\r\n"s,
   {
    {false, "S"s, ""s, "(missing)"s, "1"s},
   }, ""},
  {"bare name: a write gives it a value",
   "[S]\r\n  k  \r\nm=1\r\nj\r\n"s,
   {
    {true, "S"s, "k"s, "w"s, "1"s},
    {true, "S"s, "j"s, ""s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "w"s},
    {false, "S"s, "m"s, "(missing)"s, "1"s},
    {false, "S"s, "j"s, "(missing)"s, ""s},
   }, ""},
  {"bare name: in a utf-16 file",
   // UTF-16LE: [S]\r\nk\r\nk=v\r\n
   "\377\376[\000S\000]\000\r\000\n\000k\000\r\000\n\000k\000=\000v\000\r\000\n\000"s,
   {
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
    {true, "S"s, "k"s, "w"s, "1"s},
    {false, "S"s, "k"s, "(missing)"s, "w"s},
   }, "UTF-16LE"},
  {"write: a section name holding ]",
   ""s,
   {
    {true, "a]b"s, "k"s, "1"s, "1"s},
    {true, "]"s, "k"s, "2"s, "1"s},
    {true, "a]]b] "s, "k"s, "3"s, "1"s},
    {false, "a]b"s, "k"s, "(missing)"s, "1"s},
    {false, "]"s, "k"s, "(missing)"s, "2"s},
    {false, "a]]b]"s, "k"s, "(missing)"s, "3"s},
    {false, "a"s, "k"s, "(missing)"s, "(missing)"s},
   }, ""},
  {"write: an entry that starts with [ and holds no ]",
   "[S]\r\nm=1\r\n"s,
   {
    {true, "S"s, "[x"s, "v"s, "1"s},
    {true, "S"s, " [y"s, "[v"s, "1"s},
    {false, "S"s, "[x"s, "(missing)"s, "v"s},
    {false, "S"s, "[y"s, "(missing)"s, "[v"s},
    {false, "S"s, "m"s, "(missing)"s, "1"s},
   }, ""},
  {"write: an entry that starts with ;",
   "[S]\r\nm=1\r\n"s,
   {
    {true, "S"s, ";"s, "1"s, "1"s},
    {true, "S"s, " ;k "s, "2"s, "1"s},
    {false, "S"s, ";"s, "(missing)"s, "1"s},
    {false, "S"s, ";k"s, "(missing)"s, "2"s},
    {false, "S"s, "k"s, "(missing)"s, "(missing)"s},
    {false, "S"s, "m"s, "(missing)"s, "1"s},
   }, ""},
  {"write refused: an entry [x with ] in its value would be a header",
   "[S]\r\nm=1\r\n[x=a]\r\nn=2\r\n"s,
   {
    {false, "S"s, "[x"s, "(missing)"s, "(missing)"s},
    {false, "S"s, "n"s, "(missing)"s, "(missing)"s},
    {false, "x=a"s, "n"s, "(missing)"s, "2"s},
   }, ""},
};
// clang-format on

}  // namespace profile_cases
