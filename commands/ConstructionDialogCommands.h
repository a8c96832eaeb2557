#pragma once
// The commands that open the construction and transform dialogs: the variable ("添加变量",
// menu "变量"), the value button ("定值按钮", menu "动画"), following translated copies
// ("平移") and rotated copies about the marked axis ("轴旋转(缩放)") or centre
// ("中心旋转(缩放)"). Each opens a new dialog on the command context's host; a command
// whose selection or mark does not fit shows its message and opens nothing.

class TCommandContext;

// "添加变量": the variable dialog, to create a variable.
void N11Click(TCommandContext& context);
// "定值按钮": the value-button dialog, to create a button.
void N54Click(TCommandContext& context);
// "平移": the move dialog on the selection; nothing selected: "未选择对象".
void ID_TRANSLATE_MOVEClick(TCommandContext& context);
// "轴旋转(缩放)": the rotation dialog about the page's marked axis, when the page still
// holds it ("先标识一条直线为轴") and something is selected ("未选定对象").
void N85Click(TCommandContext& context);
// "中心旋转(缩放)": the same about the marked centre ("先标识一点为中心").
void ID_TRANSLATE_ROTATEClick(TCommandContext& context);
