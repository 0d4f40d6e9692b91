// scriptprogram.cpp - the keyword table: keyword i is the name of opcode i.
#include "scriptprogram.h"

const wchar_t* const kScriptKeywords[kOpcodeCount] = {
    L"nop",   L"do",     L"doq",     L"while", L"for",     L"rol",     L"ror",    L"lsl",
    L"lsr",   L"ssl",    L"ssr",     L"nsl",   L"nsr",     L"asl",     L"asr",    L"on",
    L"off",   L"not",    L"try",     L"rep",   L"repz",    L".nop_ex", L"inc",    L"dec",
    L"mul",   L"div",    L"speed",   L"rols",  L"and",     L"or",      L"xor",    L"eor",
    L"inv",   L"set",    L"clr",     L"rnd",   L"msk",     L"mask",    L"ins",    L"label",
    L"sub",   L"psub",   L"func",    L"jump",  L"jmp",     L"jeq",     L"jne",    L"jz",
    L"jnz",   L"goto",   L"call",    L"callz", L"callnz",  L"calleq",  L"callne", L"gosub",
    L"loop",  L"ret",    L"return",  L"stop",  L"exit",    L"unrep",   L"skip",   L"loopq",
    L"debug", L"step",   L"pause",   L"fix",   L"disable", L"push",    L"pop",    L"line",
    L"cmd",   L"sleep",  L"sleeps",  L"delay", L"wait",    L"leds",    L"count",  L"shift",
    L"test",  L"random", L".jumpxxx"};
