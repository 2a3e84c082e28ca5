/*
 * Runs on the same UpdateTitleCaption as CContinued, with the last argument true instead.
 */
#include "title/CNewStart.h"

#include "title/TitleCaption.h"

CNewStart::CNewStart(Vec3 start, std::int32_t startState, std::int32_t startAlpha)
{
    position = start;
    state = startState;
    alpha = startAlpha;
}

void CNewStart::Update()
{
    UpdateTitleCaption(*this, alpha, true);
}
