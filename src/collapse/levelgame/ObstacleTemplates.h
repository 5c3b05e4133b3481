// The level scene's obstacle block and overlay tile templates, registered by resource path:
// "Prefabs_GX/Battle/Blocks/Obstacle_<Kind>" and "Prefabs_GX/Battle/GridCells/GridCell_<Kind>".
#pragma once

namespace GXProto {

class SharedSpritesHolderGX;
class PZGameGridCell;

// blockSize and cellSize: the sizes of the scene's block and cell pictures.
void RegisterObstacleTemplates(float blockSize, float cellSize);
// "GridCell_Group" and "GridCell_Rotator", two by two.
void RegisterCellGroupTemplates(float cellSize);
// The cell's outline: its fourteen edge and corner pieces, and the template of its border and
// background piece ("Prefabs_GX/Battle/GridCells/GridCellBorderBG"), for a cell of that size.
void AddCellOutline(PZGameGridCell& cell, float cellSize);
// The holder's obstacle table takes the scene's templates by obstacle type.
void FillObstacleTables(SharedSpritesHolderGX& holder);

} // namespace GXProto
