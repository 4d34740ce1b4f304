#include "pravik/regdb/regrw_indirect.h"

#include "pravik/regdb/field_bits.h"

CREGRWIndirect::CREGRWIndirect(std::string_view name, CREGRW* indexAccessor, CREGRW* dataAccessor,
                               const RegisterField& index, const RegisterField& data)
    : CREGRW(kIndirect, name), m_pIndex(indexAccessor), m_pData(dataAccessor), m_Index(index), m_Data(data)
{
}

bool CREGRWIndirect::SelectRegister(std::uint32_t offset)
{
    std::uint32_t word = 0;
    if (!m_pIndex->Read(m_Index.offset, &word)) {
        return false;
    }
    word = pravik::InsertField(word, offset, m_Index.startBit, m_Index.endBit);
    return m_pIndex->Write(m_Index.offset, word);
}

bool CREGRWIndirect::Read(std::uint32_t offset, std::uint32_t* value)
{
    std::uint32_t word = 0;
    if (!SelectRegister(offset) || !m_pData->Read(m_Data.offset, &word)) {
        return false;
    }
    *value = pravik::ExtractField(word, m_Data.startBit, m_Data.endBit);
    return true;
}

bool CREGRWIndirect::Write(std::uint32_t offset, std::uint32_t value)
{
    std::uint32_t word = 0;
    if (!SelectRegister(offset) || !m_pData->Read(m_Data.offset, &word)) {
        return false;
    }
    return m_pData->Write(m_Data.offset, pravik::InsertField(word, value, m_Data.startBit, m_Data.endBit));
}
