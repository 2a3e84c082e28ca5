/*
 * Forwards the caption's frame update to UpdateTitleCaption.
 */
#include "title/CContinued.h"

#include "title/TitleCaption.h"

CContinued::CContinued(Vec3 start, std::int32_t startState, std::int32_t startAlpha)
{
    // Inherited members cannot go in the constructor's initializer list.
    position = start;
    state = startState;
    alpha = startAlpha;
}

void CContinued::Update()
{
    UpdateTitleCaption(*this, alpha, false);
}
