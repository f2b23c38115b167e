#pragma once
// Binary FBX node records (version 7400): each node its end offset, property count and length,
// name and properties, its children, and the null record that closes every child list and the
// file's top level. Assimp's own binary writer leaves those null records out and its importer
// then refuses the file, so the records are written here.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Tessaly {

class FbxRecord
{
public:
    explicit FbxRecord(const QByteArray& recordName = QByteArray())
        : name(recordName)
    {
    }

    FbxRecord& Child(const QByteArray& childName)
    {
        children.emplace_back(childName);
        return children.back();
    }

    FbxRecord& Int(int32_t value);
    FbxRecord& Long(int64_t value);
    FbxRecord& Double(double value);
    FbxRecord& Bool(bool value);
    FbxRecord& String(const QByteArray& value);
    FbxRecord& Doubles(const std::vector<double>& values);
    FbxRecord& Ints(const std::vector<int32_t>& values);

    // A "P" entry of a Properties70 list.
    FbxRecord& Property(const QByteArray& key, const QByteArray& type, const QByteArray& label,
                        const QByteArray& flags);

    QByteArray name;
    // Each property as written: its type code and its bytes.
    std::vector<QByteArray> properties;
    std::vector<FbxRecord> children;
};

// The whole file: header, the top-level records, the closing null record and the footer.
QByteArray FbxBinaryFile(const std::vector<FbxRecord>& top);

// "Name\x00\x01Class", the binary form of an object's name.
QByteArray FbxObjectName(const QByteArray& name, const QByteArray& objectClass);

} // namespace Tessaly
