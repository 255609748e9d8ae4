#pragma once
// An effect file laid out by hand from the format's tables, field by field, so that tests of the
// reader and of the writer compare against bytes that neither of them produced.

#include <cstring>
#include <string>
#include <vector>

/// An effect file laid out by hand from the format's tables, field by field.
class HandFile
{
public:
    explicit HandFile(int version) : v(version) {}

    HandFile& Int(int value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i)));
        return *this;
    }
    HandFile& Float(float value)
    {
        int bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    HandFile& Byte(unsigned char value)
    {
        bytes.push_back(value);
        return *this;
    }
    HandFile& Text(const std::string& text)
    {
        Byte(static_cast<unsigned char>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    HandFile& Empty(int lists = 1)
    {
        for (int i = 0; i < lists; ++i)
            Int(0).Int(0);
        return *this;
    }
    HandFile& OneKey(float value)
    {
        Int(1).Float(0.0f).Float(value);
        if (v >= 0x16000)
            Int(0).Float(0).Float(0).Float(0).Float(0);
        return Int(0);
    }

    HandFile& Shape(int id, const std::string& name, const std::string& image)
    {
        if (v < 0x28000)
            Int(1);
        Text(name).Int(id);
        if (v >= 0x28000)
            Int(0).Int(1);
        Int(static_cast<int>(image.size()));
        bytes.insert(bytes.end(), image.begin(), image.end());
        Float(2.0f).Float(1.0f);
        Int(0).Float(5.0f).Byte(0).Byte(1);
        if (v >= 0x25000)
            Byte(1);
        return *this;
    }

    /// A shape of a 0x28000 file whose frames the host's loader keeps under `path`.
    HandFile& ExternalShape(int id, const std::string& name, const std::string& path)
    {
        Text(name).Int(id).Int(1).Text(path);
        return Int(0).Float(5.0f).Byte(0).Byte(0).Byte(0);
    }

    HandFile& Layer()
    {
        Int(1).Int(7).Text("Glow").Int(0).Int(2).Int(45).Int(1).Int(0).Int(0x21);
        Int(1).Float(0).Float(1).Float(0).Float(0).Float(1).Int(1).Int(0);
        OneKey(50.0f).OneKey(2.0f).Empty(14);
        if (v >= 0x26000)
            OneKey(9.0f).Empty(2);
        Empty(7);
        if (v >= 0x27000)
            Empty();
        Float(0.75f).Int(1).Empty(3);
        Int(0);
        Int(2).Float(0.1f).Float(0.2f).Float(0.3f);
        Empty(9);
        Int(static_cast<int>(meshWeights.size()));
        for (int weight : meshWeights)
            Int(3).Int(weight).Float(1.5f).Int(1);
        Int(0).Int(12).Empty(3).Float(0.5f).Float(-0.5f);
        return *this;
    }

    HandFile& Emitter()
    {
        OneKey(1.0f).Empty(11).OneKey(3.0f);
        if (v >= 0x25000)
            OneKey(5.0f);
        Empty(2).Float(0.5f).Float(-0.25f).Empty();
        Int(1).Layer();
        Text("Fire").Float(1).Float(0.5f).Float(0.25f).Float(1).Int(1).Int(3);
        if (v >= 0x25000)
            Int(4);
        Int(0).Int(1).Int(4).Int(1).Empty(3);
        if (v >= 0x16000)
            Int(1);
        if (v >= 0x24000)
            Float(50.0f);
        return *this;
    }

    HandFile& Whole()
    {
        Int(0x45544F4D).Int(v);
        Int(0).Int(0).Int(0).Int(0);
        Int(2).Shape(7, "dot", "abc").Shape(9, "unused", "xy");
        Int(1).Emitter();
        if (v >= 0x16000)
            Int(0);
        if (v >= 0x23000)
            for (int i = 0; i < 12; ++i)
                Int(0);
        return *this;
    }

    int v;
    std::vector<int> meshWeights{2}; ///< The weights of the layer's mesh set, each choosing mesh 3.
    std::vector<unsigned char> bytes;
};
