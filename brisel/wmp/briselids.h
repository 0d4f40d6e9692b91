// Identifiers of the effects object's COM class, its type library and its
// dual interface, and the registry texts that name them. The GUID texts are
// constants: the registrar builds every path it writes or deletes from them.
#pragma once

#include <windows.h>
#include <ole2.h>

// {6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}
const CLSID CLSID_Brisel = {
    0x6c0d3a52, 0x9e1b, 0x4f7a, {0xb8, 0xd4, 0x2a, 0x5e, 0x91, 0xc7, 0xf0, 0x13}};
#define CLSID_BRISEL_TEXT L"{6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}"
// {6C0D3A53-9E1B-4F7A-B8D4-2A5E91C7F013}
const IID LIBID_BRISELLib = {
    0x6c0d3a53, 0x9e1b, 0x4f7a, {0xb8, 0xd4, 0x2a, 0x5e, 0x91, 0xc7, 0xf0, 0x13}};
#define LIBID_BRISEL_TEXT L"{6C0D3A53-9E1B-4F7A-B8D4-2A5E91C7F013}"
// {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013}
const IID IID_IBrisel = {
    0x6c0d3a54, 0x9e1b, 0x4f7a, {0xb8, 0xd4, 0x2a, 0x5e, 0x91, 0xc7, 0xf0, 0x13}};

// The type library is resource 1 of type TYPELIB.
const int kTypeLibResource = 1;
// Dispatch id of the foregroundColor property.
const DISPID DISPID_FOREGROUND_COLOR = 1;

// The dual interface of the effects object: one text property, the colour
// as "#RRGGBB".
struct IBrisel : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_foregroundColor(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_foregroundColor(BSTR value) = 0;
};
