#include "ui/win32/picture.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <utility>

std::wstring Picture::resourceName(std::string_view name) {
    std::wstring resource;
    for (char c : name)
        resource +=
            c == '@' ? L'_' : static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return resource;
}

Picture::Loader::Loader(HINSTANCE instance)
    : instance_(instance) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Already initialized in another mode (RPC_E_CHANGED_MODE) still lets us use COM,
    // but that initialization is not ours to undo.
    uninitialize_ = SUCCEEDED(com);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory_))))
        factory_ = nullptr;
}

Picture::Loader::~Loader() {
    if (factory_)
        factory_->Release();
    if (uninitialize_)
        CoUninitialize();
}

Picture Picture::Loader::operator()(std::string_view name) const {
    Picture picture;
    if (!factory_)
        return picture;
    const std::wstring resource = resourceName(name);
    const HRSRC found =
        FindResourceW(instance_, resource.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found)
        return picture;
    auto* data = static_cast<BYTE*>(LockResource(LoadResource(instance_, found)));
    if (!data)
        return picture;

    using Microsoft::WRL::ComPtr;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The stream only reads the resource, though its signature takes it writable.
    if (FAILED(factory_->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(data, SizeofResource(instance_, found))) ||
        FAILED(factory_->CreateDecoderFromStream(stream.Get(), nullptr,
                                                 WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(factory_->CreateFormatConverter(&converter)) ||
        // AlphaBlend takes premultiplied colours.
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > 0x4000 || height > 0x4000)
        return picture;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top row first, as WIC gives it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return picture;
    if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                     static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return picture;
    }
    GdiFlush();
    picture.bitmap_ = bitmap;
    picture.width_ = static_cast<int>(width);
    picture.height_ = static_cast<int>(height);
    return picture;
}

Picture::~Picture() {
    if (bitmap_)
        DeleteObject(bitmap_);
}

Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr))
    , width_(std::exchange(other.width_, 0))
    , height_(std::exchange(other.height_, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Picture::draw(HDC dc, int x, int y, int scale) const {
    if (!bitmap_)
        return;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, bitmap_);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, x, y, width_ * scale, height_ * scale, source, 0, 0, width_, height_, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}
