#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace MoteParticles
{

/// Decodes the images embedded in effect files (TGA, PSD, DDS itself; PNG and JPEG through stb_image)
/// into 32-bit pixels, rows from the top, bytes red, green, blue, alpha. Also writes TGA and DDS.
/// Every byte it reads is checked: a header it rejects or pixel data that ends early fails the load.
class CBitmapIO
{
public:
    enum EFormats
    {
        FORMAT_NONE = 0,
        FORMAT_JPEG = 1,
        FORMAT_JPEG2000 = 2,
        FORMAT_TGA = 3,
        FORMAT_DDS = 4,
        FORMAT_PSD = 5,
        FORMAT_PNG = 6,
    };

    enum EDDSFormat
    {
        DDS_DXT1 = 0,
        DDS_DXT2 = 1,
        DDS_DXT3 = 2,
        DDS_DXT4 = 3,
        DDS_DXT5 = 4,
    };

    /// The byte source a bitmap is read from or written to.
    class CFile
    {
    public:
        virtual ~CFile() = default;
        virtual long Read(void* buffer, long size) = 0; ///< Bytes actually read.
        virtual long Write(const void* buffer, long size) = 0;
        virtual long GetSize() = 0;
        virtual long Seek(long offset, int origin) = 0; ///< Origin 0 start, 1 current, 2 end.
        virtual long Tell() = 0;
    };

    /// A stdio stream; the stream stays open when the object goes.
    class CStdioFile : public CFile
    {
    public:
        explicit CStdioFile(FILE* file) : mFile(file) {}
        long Read(void* buffer, long size) override;
        long Write(const void* buffer, long size) override;
        long GetSize() override;
        long Seek(long offset, int origin) override;
        long Tell() override;

    private:
        FILE* mFile;
    };

    /// A byte block: reads stop at its end, writes grow it (only a block it owns).
    class CMemoryFile : public CFile
    {
    public:
        CMemoryFile() = default;
        CMemoryFile(const void* data, long size); ///< Reads outside bytes without owning them.
        ~CMemoryFile() override;
        CMemoryFile(const CMemoryFile&) = delete;
        CMemoryFile& operator=(const CMemoryFile&) = delete;

        long Read(void* buffer, long size) override;
        long Write(const void* buffer, long size) override;
        long GetSize() override { return mSize; }
        long Seek(long offset, int origin) override;
        long Tell() override { return mPosition; }

        void Compact(); ///< Shrinks an owned block to its size.
        const unsigned char* GetData() const { return mData; }
        /// Hands the owned block (allocated with malloc) to the caller; the file is empty afterwards.
        unsigned char* Detach();

    private:
        unsigned char* mData = nullptr;
        long mSize = 0;
        long mCapacity = 0; ///< 0 for outside bytes, which are never written.
        long mPosition = 0;
        bool mOwned = true;
    };

    struct CSaveOptions
    {
        EFormats format = FORMAT_TGA; ///< TGA or DDS; the others cannot be written.
        EDDSFormat ddsFormat = DDS_DXT5;
    };

    CBitmapIO() = default;

    /// Recognises and decodes the image; `alpha` goes to pixels whose format has none.
    /// The last two arguments do not change the decoding.
    bool Load(CFile& file, unsigned char alpha = 255, bool = false, int = 0);
    bool Load(FILE* file, unsigned char alpha = 255, bool = false, int = 0);
    bool Load(const void* data, long size, unsigned char alpha = 255, bool = false, int = 0);

    /// The format of the bytes at the current position, which stays where it was.
    EFormats DetermineFormat(CFile& file);
    EFormats DetermineFormat(FILE* file);
    EFormats DetermineFormat(const void* data, long size);

    /// Reads the 18-byte TGA header; on success the position stays after it, otherwise it is restored.
    bool CheckIfTGA(CFile& file);

    bool LoadTGA(CFile& file, unsigned char alpha);
    bool LoadPSD(CFile& file, unsigned char alpha);
    bool LoadDDS(CFile& file, unsigned char alpha);
    bool LoadUtImage(CFile& file, unsigned char alpha); ///< PNG and JPEG.

    void Free();

    static EFormats GetFormatByExtension(const char* extension);
    static const char* GetFormatExtension(EFormats format);

    bool Save(CFile& file, const CSaveOptions& options) const;
    bool SaveTGA(CFile& file) const;
    bool SaveTGA(FILE* file) const;
    /// Writes into a new block (malloc) that the caller frees; null when there is no image.
    unsigned char* SaveTGA(long& size) const;
    bool SaveDDS(CFile& file, EDDSFormat format) const;
    bool SaveDDS(FILE* file, EDDSFormat format) const;
    unsigned char* SaveDDS(long& size, EDDSFormat format) const;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    unsigned char* GetPixels() const { return mPixels.get(); }
    /// Hands the pixels (allocated with new[]) to the caller; the image is empty afterwards.
    unsigned char* DetachPixels();

    /// Installs an image of the given size; the pixels are the caller's, copied in.
    bool SetPixels(int width, int height, const unsigned char* rgba);

private:
    /// The TGA header as the file holds it.
    struct STgaHeader
    {
        uint8_t idLength = 0;
        uint8_t colorMapType = 0;
        uint8_t imageType = 0;
        uint16_t colorMapFirst = 0;
        uint16_t colorMapLength = 0;
        uint8_t colorMapEntrySize = 0;
        uint16_t xOrigin = 0;
        uint16_t yOrigin = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint8_t pixelDepth = 0;
        uint8_t descriptor = 0;
    };

    bool Allocate(int width, int height);
    bool ReadTgaColorMap(CFile& file, unsigned char alpha, uint32_t* table);
    bool DecodeTgaPixels(const unsigned char* data, long size, unsigned char alpha, const uint32_t* table);

    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<unsigned char[]> mPixels;
    STgaHeader mTgaHeader;
};

} // namespace MoteParticles
