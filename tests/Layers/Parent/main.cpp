#include "Common/AppInfo.h"

int main()
{
    return Tessaly::AppInfo::Instance().GetProductName().isEmpty() ? 1 : 0;
}
